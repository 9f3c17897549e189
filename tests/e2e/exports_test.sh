#!/usr/bin/env bash
# PRINTLOG and ADIF through the real terminal: a contest of a few entries
# typed in tmux, the five answers of the Cabrillo dialog, then the files
# and the two notes on the screen.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest "UL. DLUGA 1, KRAKOW"
ravnlog_start

# One entry: the call, the partner's call, the control exchange.
entry() {
  tmux_send -l "$1"
  tmux_send Enter
  tmux_send -l "$2"
  tmux_send Enter
  tmux_send -l "$3"
  tmux_send Enter
  sleep 0.3
}
entry DL1ABC DL2BB 5
entry SP9ABC OK1RZ b
entry W1AW SP5ZZ 1234

write_cabrillo

tmux_send -l ADIF
tmux_send Enter
# The note is shown upper-cased, as every note is.
tmux_wait_for "CONVERSION READY -> TEST.ADI !" 10 || fail "no ADIF note: $(tmux_capture)"

cbr=$(tr -d '\r' < "$work/TEST.CBR")
[ "$(grep -c $'\r$' "$work/TEST.CBR")" -eq "$(wc -l < "$work/TEST.CBR")" ] || fail "TEST.CBR has lines without CR LF"
head -14 <<< "$cbr" > "$work/header.got"
cat > "$work/header.want" <<EOF
START-OF-LOG: 2.0
CALLSIGN: SP9XYZ
CATEGORY:  SWL
CLAIMED-SCORE: 21
CLUB: SP DX CLUB
CONTEST: RAVNContest
NAME: JAN KOWALSKI
ADDRESS: UL. DLUGA 1, KRAKOW
ADDRESS: 
OPERATORS: SP9XYZ
E-MAIL: sp9xyz@example.org
SOAPBOX: RIG:IC-R75
SOAPBOX: ANT:DIPOLE
SOAPBOX: SW:ZIDODIV-UDI(SWL) by MELKO ver 1.0$(printf '\xe1')
EOF
diff "$work/header.want" "$work/header.got" >&2 || fail "the Cabrillo header differs"
# The entries carry the time they were logged at; the rest is fixed.
qsos=$(tail -n +15 <<< "$cbr" | sed -E 's/^(QSO: .{8}) [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{4} /\1 DATE TIME /')
want="QSO: 14000 PH DATE TIME SP9XYZ           1 DL1ABC        DL2BB          005 0
QSO: 14000 PH DATE TIME SP9XYZ           2 SP9ABC        OK1RZ            B 0
QSO: 14000 PH DATE TIME SP9XYZ           3 W1AW          SP5ZZ         1234 0
END-OF-LOG:"
[ "$qsos" = "$want" ] || fail "the Cabrillo QSO lines differ: $qsos"

adi=$(tr -d '\r' < "$work/TEST.ADI")
[ "$(grep -c $'\r$' "$work/TEST.ADI")" -eq "$(wc -l < "$work/TEST.ADI")" ] || fail "TEST.ADI has lines without CR LF"
header=$(head -1 <<< "$adi")
[[ "$header" =~ ^Export\ from\ RIDEV\(SWL\)\ ver\ 1\.0$'\xe1'\ \*\*\*\ SP9XYZ\ \*\*\*\ [0-9]{6}\ \<eoh\>$ ]] ||
  fail "the ADIF header is '$header'"
records=$(tail -n +2 <<< "$adi" | sed -E 's/<qso_date:8:d>[0-9]{8} <time_on:4>[0-9]{4} /<qso_date:8:d>DATE <time_on:4>TIME /')
want="<call:6>DL1ABC <qso_date:8:d>DATE <time_on:4>TIME <band:3>20m 
<mode:3>SSB <eor>

<call:6>SP9ABC <qso_date:8:d>DATE <time_on:4>TIME <band:3>20m 
<mode:3>SSB <eor>

<call:4>W1AW <qso_date:8:d>DATE <time_on:4>TIME <band:3>20m 
<mode:3>SSB <eor>"
[ "$records" = "$want" ] || fail "the ADIF records differ: $records"
echo "ok"
