#!/usr/bin/env bash
# Under Wine, folders named outside ASCII: ravnlog.exe in "Zürich" with
# ZOVIDA.DAT and MASTER.SCP beside it (--scp names the list), a contest in
# "Łódź" logged, an old entry edited, PRINTLOG and ADIF run there, and the
# exports and the report written there from the command line; a missing
# --scp file is named with its letters.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
write_contest
contest=$work/Łódź
program=$work/Zürich
mkdir -p "$contest" "$program"
mv "$work/ZOVIDA.DAT" "$program/"
mv "$work/TEST.PAR" "$contest/"
cp "$BUILD/ravnlog.exe" "$program/"
printf '%s\r\n' DL1ABC SP5ZZ SP5ZZA > "$program/MASTER.SCP"

# in_contest COMMAND: the pane runs COMMAND in the contest's folder.
in_contest() {
  rm -f "$work/exit.status"
  tmux_start "bash --norc -c 'cd \"$contest\" && $WINE \"$program/ravnlog.exe\" $1; echo \$? > $work/exit.status'"
}
records() { [ -f "$contest/TEST.LOG" ] && [ "$(wc -c < "$contest/TEST.LOG")" -eq $((66 * $1)) ]; }

# A missing list, named as typed (the arguments come as UTF-16).
in_contest "--scp \"$contest/NONE.SCP\" TEST"
wait_until 30 file_filled "$work/exit.status" || fail "the missing --scp file was not refused: $(tmux_capture)"
[ "$(cat "$work/exit.status")" = 2 ] || fail "the missing --scp file: exit code $(cat "$work/exit.status")"
tmux_capture -S -50 -J | grep -qF "the call database $contest/NONE.SCP cannot be read" ||
  fail "the refusal does not name $contest/NONE.SCP: $(tmux_capture -S -50 -J)"
tmux_stop

in_contest "--scp \"$program/MASTER.SCP\" TEST"
tmux_wait_for "BAND═UTC══CALL" 30 || fail "the main screen did not come from $program: $(tmux_capture)"
tmux_send M-F4 "sp5z"
tmux_wait_for "SP5ZZA" 5 || fail "the known calls of $program/MASTER.SCP are not shown: $(tmux_capture)"
tmux_send "z" Enter "dl1abc" Enter "k" Enter
wait_until 10 records 1 || fail "the entry did not reach $contest/TEST.LOG: $(tmux_capture)"
tmux_send "ok1abc" Enter Enter "7" Enter
wait_until 10 records 2 || fail "the second entry did not reach $contest/TEST.LOG: $(tmux_capture)"
# An old entry edited: its new text through the journal beside the .LOG.
tmux_send Up "x"
tmux_wait_for "OK1ABCX" 5 || fail "the old entry was not edited: $(tmux_capture | sed -n 6,8p)"
tmux_send Enter Enter Enter
wait_until 5 test "$(work=$contest; log_calls | tail -n 1)" = OK1ABCX ||
  fail "the edited entry did not reach $contest/TEST.LOG: $(work=$contest; log_calls | tr '\n' ' ')"
write_cabrillo
tmux_send -l ADIF
tmux_send Enter
tmux_wait_for "CONVERSION READY -> TEST.ADI !" 10 || fail "no ADIF note: $(tmux_capture)"
grep -q "SP5ZZ" "$contest/TEST.CBR" || fail "PRINTLOG wrote no $contest/TEST.CBR"
grep -q "<call:7>OK1ABCX" "$contest/TEST.ADI" || fail "ADIF wrote no $contest/TEST.ADI"
sleep 1
tmux_send M-x
tmux_wait_for "Are you sure" 5 || fail "no quit dialog: $(tmux_capture)"
tmux_send y
[ "$(tmux_exit_status)" = 0 ] || fail "the quit did not end with 0: $(tmux_capture)"
tmux_stop
ticks=$(sed -n 7p "$contest/TEST.PAR" | tr -d '\r')
[ "${ticks:-0}" -gt 0 ] 2>/dev/null || fail "the quit wrote no work time into $contest/TEST.PAR: $(cat -A "$contest/TEST.PAR")"
[ ! -e "$contest/TEST.LCK" ] || fail "the lock was left in $contest"
ls "$contest" | grep -qE '\.new$' && fail "files left in $contest: $(ls "$contest")"
# The journal stays beside the .LOG for the next edit, its mark wiped.
[ "$(stat -c %s "$contest/TEST.LOG.jnl")" = 172 ] || fail "no journal of one record kept in $contest: $(ls -l "$contest")"
head -c 8 "$contest/TEST.LOG.jnl" | grep -q RAVNJNL && fail "the journal in $contest still holds a record"

# The exports and the report from the command line, in the same folder.
rm -f "$contest/TEST.CBR" "$contest/TEST.ADI"
for run in "--export cabrillo:TEST.CBR:SP5ZZ" "--export adif:TEST.ADI:OK1ABCX" "--report:TEST.HTM:SP9XYZ"; do
  IFS=: read -r option file text <<<"$run"
  out=$(cd "$contest" && $WINE "$program/ravnlog.exe" $option TEST < /dev/null 2> "$work/err.txt" | tr -d '\r')
  [ "$out" = "$file" ] || fail "ravnlog.exe $option in $contest printed '$out': $(cat "$work/err.txt")"
  grep -q "$text" "$contest/$file" || fail "ravnlog.exe $option wrote no $contest/$file"
done
echo "ok"
