#!/usr/bin/env bash
# The two exports of a contest of a few hundred entries (all bands, both
# modes) read back by readers that share nothing with our writers:
#   ADIF:     the npm libraries tcadif (which also validates) and adif-parser-ts;
#   Cabrillo: the Cabrillo reader of the trustedqsl library, tlf's -i import,
#             and our strict check of the Cabrillo 2.0 line format.
# Every reader must give back exactly the entries, in order.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
readers="$SOURCE/tests/exports/readers"

command -v node >/dev/null || fail "node is missing: tools/install-deps.sh --test"
[ -d "$readers/node_modules/tcadif" ] && [ -d "$readers/node_modules/adif-parser-ts" ] ||
  fail "the ADIF readers are missing: tools/install-deps.sh --test (npm ci in tests/exports/readers)"
[ -f /usr/lib/trustedqsl/libtqsllib.so ] || fail "trustedqsl is missing: tools/install-deps.sh --test"
command -v tlf >/dev/null || fail "tlf is missing: tools/install-deps.sh --test"
cd "$work" || fail "no work folder"

entries=300
"$BUILD/readers_export_prog" $entries || fail "the contest was not generated"

out=$("$BUILD/ravnlog" --export adif test) || fail "ravnlog --export adif failed: $out"
[ "$out" = "TEST.ADI" ] || fail "the ADIF export printed '$out'"
out=$("$BUILD/ravnlog" --export cabrillo test) || fail "ravnlog --export cabrillo failed: $out"
[ "$out" = "TEST.CBR" ] || fail "the Cabrillo export printed '$out'"

# What each reader must see, from the plain description of every entry.
# The log keeps two-digit years: ADIF takes a year above 90 as 19xx, the
# Cabrillo log always writes 20xx.
awk -F'\t' '{
  yy = substr($4, 3, 2); century = (yy + 0 > 90) ? "19" : "20"
  printf "{\"call\":\"%s\",\"date\":\"%s%s%s%s\",\"time\":\"%s%s\",\"band\":\"%sm\",\"mode\":\"%s\"}\n",
    $1, century, yy, $5, $6, $7, $8, $9, $10
}' expected.tsv > expected.adif
awk -F'\t' 'BEGIN { khz[160] = 1800; khz[80] = 3500; khz[40] = 7000; khz[20] = 14000; khz[15] = 21000; khz[10] = 28000 }
{
  date = "20" substr($4, 3, 2) "-" $5 "-" $6
  printf "%s\t%s\t%s%s\t%sM\t%.6f\t%s\n", $1, date, $7, $8, $9, khz[$9] / 1000, $10 > "expected.tqsl"
  printf "%d\t%s\t%s\t%s%s\tSP9XYZ\t%d\t%s\t%s\t%s\t0\n", khz[$9], ($10 == "SSB" ? "PH" : "CW"), date, $7, $8,
    NR, $1, $2, $3 > "expected.check"
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", month, " ")
  printf "%3s %-3s %s-%s-%s %s:%s %s %s %s 0\n", $9, $10, $6, month[$5 + 0], substr($4, 3, 2), $7, $8, $1, $2,
    $3 > "expected.tlf"
}' expected.tsv

for reader in tcadif adif-parser-ts; do
  node "$readers/read_adif.js" "$reader" TEST.ADI > "got.$reader" 2> "err.$reader" ||
    fail "$reader could not read TEST.ADI: $(head -c 2000 "err.$reader")"
  [ "$(wc -l < "got.$reader")" -eq $entries ] || fail "$reader read $(wc -l < "got.$reader") records, not $entries"
  diff expected.adif "got.$reader" > "diff.$reader" || fail "$reader read other records: $(head -20 "diff.$reader")"
done

node "$readers/check_cabrillo.js" TEST.CBR > got.check 2> err.check ||
  fail "TEST.CBR is no strict Cabrillo 2.0 log: $(cat err.check)"
diff expected.check got.check > diff.check || fail "the strict check read other QSOs: $(head -20 diff.check)"

g++ -std=c++17 -O1 -o tqsl_cabrillo "$readers/tqsl_cabrillo.cpp" /usr/lib/trustedqsl/libtqsllib.so \
  -Wl,-rpath,/usr/lib/trustedqsl || fail "the trustedqsl reader did not build"
mkdir tqsl
TQSLDIR="$work/tqsl" HOME="$work" ./tqsl_cabrillo TEST.CBR RAVNContest 7 > got.tqsl.all 2> err.tqsl ||
  fail "trustedqsl could not read TEST.CBR: $(cat err.tqsl)"
[ "$(head -1 got.tqsl.all)" = "$(printf 'CONTEST\tRAVNContest')" ] || fail "trustedqsl saw the contest $(head -1 got.tqsl.all)"
tail -n +2 got.tqsl.all > got.tqsl
diff expected.tqsl got.tqsl > diff.tqsl || fail "trustedqsl read other QSOs: $(head -20 diff.tqsl)"

# tlf imports CALL.cbr by the columns of the format named in its
# configuration; it needs a terminal, so it runs in tmux.
mkdir tlf
cp TEST.CBR tlf/SP9XYZ.cbr
cat > tlf/logcfg.dat <<'EOF'
CALL=SP9XYZ
CONTEST=ravn
LOGFILE=ravn.log
CONTEST_MODE
CABRILLO=RAVN
EOF
cat > tlf/cabrillo.fmt <<'EOF'
[RAVN]
QSO=FREQ,5;MODE,2;DATE,10;TIME,4;MYCALL,13;EXC_S,4;HISCALL,13;EXC1,13;EXC2,4;EXC3,1
EOF
tmux_start "bash --norc -c 'cd $work/tlf && TZ=UTC HOME=$work tlf -i -n -r; echo tlf-exit=\$?; sleep 60'"
tmux_wait_for "tlf-exit=" 60 || fail "tlf did not finish the import: $(tmux_capture)"
tmux_capture | grep -q "tlf-exit=0" || fail "tlf failed: $(tmux_capture)"
imported=$(ls tlf/IMPORT_*.log 2>/dev/null | head -1)
[ -n "$imported" ] || fail "tlf wrote no IMPORT log: $(ls tlf)"
# A tlf log line: band and mode, date, time, its own number, call, the two
# reports it assumes, then the exchange as it stood in the QSO line.
awk '{
  band = substr($0, 1, 3); mode = substr($0, 4, 3); $0 = substr($0, 7)
  exchange = $7; for (i = 8; i <= NF; ++i) exchange = exchange " " $i
  printf "%3s %-3s %s %s %s %s\n", band + 0, mode, $1, $2, $4, exchange
}' "$imported" | sed 's/ *$//' > got.tlf
sed 's/ *$//' expected.tlf > expected.tlf2
diff expected.tlf2 got.tlf > diff.tlf || fail "tlf imported other QSOs: $(head -20 diff.tlf)"

echo "ok: $entries entries read back by tcadif, adif-parser-ts, trustedqsl, tlf and the strict check"
