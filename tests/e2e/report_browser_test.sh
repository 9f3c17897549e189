#!/usr/bin/env bash
# `ravnlog --report` opened in headless Chromium: a contest whose bars are
# known (10 entries on 20 m from 12:00, then 3 on 40 m and 5 on 20 m from
# 12:30) drawn where and as tall as they must be, the page's numbers the
# Cabrillo entry's, nothing fetched and nothing on the console; a contest
# open in the logger read all the same; a page of 3000 entries within 250 KB,
# at a phone's width (390 pixels) its charts scaled to the screen, nothing
# cut and every table fitting or scrolling inside itself.
set -u
BUILD=$(cd "${1:?build directory}" && pwd) || exit 1
SOURCE=$(cd "${2:?source directory}" && pwd) || exit 1
. "$SOURCE/tests/e2e/browser_lib.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
browser_require
png="$SOURCE/tests/e2e/png"
[ -d "$png/node_modules/pngjs" ] || fail "pngjs is missing: tools/install-deps.sh --test (npm ci in tests/e2e/png)"
work=$(mktemp -d) || fail "no work folder"
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no work folder"
cp "$SOURCE/data/ZOVIDA.DAT" . || fail "no prefix list"

"$BUILD/report_log_prog" bars || fail "the contest was not generated"
out=$("$BUILD/ravnlog" --report test) || fail "ravnlog --report failed: $out"
[ "$out" = TEST.HTM ] || fail "the report printed '$out'"

# One file: nothing to load, no script.
! grep -qiE '<script|<img|<link|<iframe|<object|src=|href=|url\(|@import|https?:' TEST.HTM ||
  fail "the page refers to something outside it: $(grep -oiE '<script|<img|<link|<iframe|<object|src=|href=|url\(|@import|https?:' TEST.HTM | head -3)"

# 1280 pixels wide, the charts are 960 pixels wide, one unit a pixel: the
# axis of a busiest bin of 10 entries runs to 10 over 200 pixels, and the
# six 10-minute bins of the hour are 910 / 6 pixels apart.
browser_screenshot "$work/TEST.HTM" "$work/bars.png" 1280 1400 "$work/shot.err" ||
  fail "no screenshot: $(tail -3 "$work/shot.err")"
! browser_console "$work/shot.err" || fail "the page wrote to the console"
cat > expected.json <<'JSON'
{"tolerance": 1, "bars": [
  {"band": "20", "x": 0, "width": 40, "height": 200},
  {"band": "40", "x": 455, "width": 40, "height": 60},
  {"band": "20", "x": 455, "width": 40, "height": 100, "above": 1}]}
JSON
node "$png/report_bars.js" "$work/bars.png" expected.json || fail "the bars are not where they must be"

# The same numbers as the Cabrillo entry, as the browser reads the page.
"$BUILD/ravnlog" --export cabrillo test >/dev/null || fail "no Cabrillo export"
claimed=$(tr -d '\r' < TEST.CBR | sed -n 's/^CLAIMED-SCORE: //p')
browser_dom "$work/TEST.HTM" dom.html dom.err || fail "no DOM: $(tail -3 dom.err)"
! browser_console dom.err || fail "the page wrote to the console"
grep -q "id=\"score\">$claimed<" dom.html || fail "the page's score is not the claimed $claimed"
grep -q 'id="entries">18<' dom.html || fail "the page does not count 18 entries"

# The checks see what they look for: a page that fetches is caught on the
# console, and bars of another colour are not taken for the 20 m ones.
sed 's|<footer>|<img src="http://127.0.0.1:9/x.png"><footer>|' TEST.HTM > FETCHES.HTM
browser_dom "$work/FETCHES.HTM" fetches.html fetches.err || fail "no DOM of the fetching page"
browser_console fetches.err >/dev/null || fail "a refused fetch did not reach the console: the check sees nothing"
sed 's/#ec671b/#119ace/g' TEST.HTM > RECOLOURED.HTM
browser_screenshot "$work/RECOLOURED.HTM" recoloured.png 1280 1400 recoloured.err || fail "no screenshot"
! node "$png/report_bars.js" recoloured.png expected.json >/dev/null 2>&1 || fail "the pixel check passed bars of 15 m"

# The logger holding the contest (its lock taken): the report only reads,
# and is written; the export is refused as before.
rm -f TEST.HTM
# flock holds the lock itself (-o), its sleep does not.
flock -o TEST.LCK sleep 30 &
holder=$!
for _ in $(seq 50); do flock -n TEST.LCK true 2>/dev/null || break; sleep 0.1; done
out=$("$BUILD/ravnlog" --report test 2>&1) || fail "the report of a contest open elsewhere failed: $out"
[ "$out" = TEST.HTM ] && [ -s TEST.HTM ] || fail "the report of a contest open elsewhere printed '$out'"
"$BUILD/ravnlog" --export adif test >/dev/null 2>&1; code=$?
[ "$code" = 2 ] || fail "the export of a contest open elsewhere ended with $code"
[ -e TEST.LCK ] || fail "the report removed the other run's lock file"
pkill -P "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

# A full log: 3000 entries over a day, within 250 KB, read by the browser,
# also as narrow as a phone.
"$BUILD/report_log_prog" contest 3000 || fail "the full contest was not generated"
start=$(date +%s%N)
"$BUILD/ravnlog" --report test >/dev/null || fail "ravnlog --report failed on 3000 entries"
end=$(date +%s%N)
size=$(wc -c < TEST.HTM)
echo "3000 entries: TEST.HTM of $size bytes in $(( (end - start) / 1000000 )) ms (the whole run)"
[ "$size" -le 256000 ] || fail "the page of 3000 entries is $size bytes, more than 250 KB"
grep -q 'id="entries">3000<' TEST.HTM || fail "the page does not count 3000 entries"
browser_screenshot "$work/TEST.HTM" phone.png 390 800 phone.err || fail "no narrow screenshot"
! browser_console phone.err || fail "the page of 3000 entries wrote to the console"
# Nothing sticks out of the screen but from inside a box that scrolls: a
# copy of the page measured by a script of the test's (the page itself may
# run none), in a screenshot, since only that takes a window so narrow. The
# script paints the page's margin green when all is well, red when not.
sed -e 's|<meta http-equiv="Content-Security-Policy"[^>]*>||' \
    -e 's|</body>|<script src="measure.js"></script></body>|' TEST.HTM > MEASURED.HTM
# It measures again when the window takes its size for the screenshot.
cat > measure.js <<'JS'
function measure() {
const screen = document.documentElement.clientWidth;
let sticking = 0;
for (const element of document.querySelectorAll('main *')) {
  if (element.getBoundingClientRect().right <= screen + 0.5) continue;
  let box = element.parentElement;
  while (box && getComputedStyle(box).overflowX !== 'auto') box = box.parentElement;
  if (!box || box.getBoundingClientRect().right > screen + 0.5) ++sticking;
}
const fits = screen === 390 && document.documentElement.scrollWidth === screen && sticking === 0 &&
             document.querySelectorAll('#bins tbody tr').length > 0;
document.body.style.background = fits ? '#00ff00' : '#ff0000';
}
measure();
addEventListener('resize', measure);
JS
browser_screenshot "$work/MEASURED.HTM" measured.png 390 800 measured.err || fail "no screenshot of the measured page"
margin=$(node -e "const {PNG}=require('$png/node_modules/pngjs');const p=PNG.sync.read(require('fs').readFileSync('measured.png'));
console.log([0,1,2].map(i=>p.data[(p.width+1)*4+i]).join(','))")
[ "$margin" = "0,255,0" ] ||
  fail "at 390 pixels the page is wider than the screen or a table is cut (the margin is $margin, not green)"
echo ok
