#!/usr/bin/env bash
# ravnlog.exe in Wine's own console window (wineconsole) under Xvfb, as a
# Windows listener meets it: the window asked for 80 x 25 from a larger and
# from a smaller one, the main screen's colours at known cells (its picture
# kept as BUILD/windows-console.png), keys typed by XTEST into the focused
# window (the keypad's Enter, Home and End, the Alt keys), the cursor's
# shape for overwrite and insert, Alt-X, Ctrl-Break and the window's close;
# started from Wine's cmd, cmd's screen back at the end.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
BUILD=$(cd "${1:?build directory}" && pwd) || fail "no build directory $1"
SOURCE=$(cd "${2:?source directory}" && pwd)
PYTHON=/usr/bin/python3 # Debian's, with python3-xlib
HELPER=$SOURCE/tests/windows/console_window.py

for tool in Xvfb xdotool import convert $PYTHON $WINE; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "skipped: $tool is missing (tools/install-deps.sh --test)"; exit 77; }
done
$PYTHON -c 'import Xlib' 2>/dev/null || { echo "skipped: python3-xlib is missing"; exit 77; }
[ -f "$BUILD/ravnlog.exe" ] || fail "no $BUILD/ravnlog.exe"

# Everything in one folder of the test's own: the X server's display, a
# fresh Wine prefix, the .exe under a path of its own (its processes are
# told apart from other tests' by it) and the contest folder $work.
base=$(mktemp -d)
work=$base/contest
mkdir -p "$work" "$base/bin"
cp "$BUILD/ravnlog.exe" "$base/bin/"
export WINEPREFIX=$base/prefix WINEDEBUG=-all
xvfb_pid=
launcher_pid=
exe_pids() { pgrep -f "^$base/bin/ravnlog\\.exe"; }
cleanup() {
  local pid
  for pid in $(exe_pids) $launcher_pid; do kill "$pid" 2>/dev/null; done
  [ -d "$WINEPREFIX" ] && /usr/lib/wine/wineserver -k 2>/dev/null
  [ -d "$WINEPREFIX" ] && /usr/lib/wine/wineserver -w 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  case $base in /tmp/*) rm -rf "$base" ;; esac
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$base/display" 2>"$base/xvfb.log" &
xvfb_pid=$!
wait_until 10 file_filled "$base/display" || fail "Xvfb did not start: $(cat "$base/xvfb.log")"
export DISPLAY=:$(cat "$base/display")
timeout 120 $WINE wineboot --init >/dev/null 2>&1 || fail "Wine could not make its prefix"

# console_size COLUMNS ROWS: the size of every new console window (Wine
# reads it from the registry, as the classic console does).
console_size() {
  local size
  size=$(printf '0x%04x%04x' "$2" "$1")
  for value in WindowSize ScreenBufferSize; do
    $WINE reg add 'HKCU\Console' /v $value /t REG_DWORD /d "$size" /f >/dev/null 2>&1 || fail "reg add $value"
  done
}

window=
window_shown() { read -r window window_width window_height < <($PYTHON "$HELPER" window "${1:-ravnlog.exe}"); }
window_gone() { ! $PYTHON "$HELPER" window ravnlog.exe >/dev/null; }
window_is() { window_shown && [ "$window_width x $window_height" = "$1" ]; }

shot=$base/shot.ppm
take_shot() { import -window "$window" -depth 8 "ppm:$shot" 2>/dev/null; }
# cell_is COLUMN ROW "BG FG": the colours of a cell in a new picture.
cell_is() { take_shot && [ "$($PYTHON "$HELPER" colours "$shot" "$1" "$2")" = "$3" ]; }
# cursor_rows COLUMN ROW BG: the height of the cursor in pixels, once it is
# shown (it blinks).
cursor_rows() {
  local rows i
  for ((i = 0; i < 30; i++)); do
    take_shot
    rows=$($PYTHON "$HELPER" cursor "$shot" "$1" "$2" "$3")
    [ "$rows" != 0 ] && break
    sleep 0.1
  done
  echo "$rows"
}

# The PC's colours as Wine's console draws them.
BLUE=000080 GREEN=008000 CYAN=008080 RED=800000 WHITE=FFFFFF

# start_exe: ravnlog.exe TEST in a console window until its main screen.
start_exe() {
  (cd "$work" && exec $WINE wineconsole "$base/bin/ravnlog.exe" TEST >/dev/null 2>&1) &
  launcher_pid=$!
  wait_until 30 window_shown || fail "no console window"
  wait_until 20 cell_is 30 10 "$GREEN -" || fail "the main screen did not come"
  xdotool windowfocus --sync "$window" || fail "the window took no focus"
}

keys() { xdotool key --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$1"; }
records() { [ -f "$work/TEST.LOG" ] && [ "$(wc -c < "$work/TEST.LOG")" -eq $((66 * $1)) ]; }
# field NAME OFFSET LENGTH: one field of every record of TEST.LOG, space-separated.
field() {
  local size k
  size=$(wc -c < "$work/TEST.LOG")
  for ((k = 0; k < size / 66; k++)); do
    dd if="$work/TEST.LOG" bs=1 skip=$((k * 66 + $2)) count="$3" 2>/dev/null | tr -d ' '
    echo
  done | tr '\n' ' '
}
ended() { [ -z "$(exe_pids)" ]; }
work_time() { sed -n 7p "$work/TEST.PAR" | tr -d '\r'; }

# ---- A window larger than 80 x 25: the program asks for its own size.
write_contest
console_size 100 30
start_exe
wait_until 5 window_is "640 x 400" || fail "the window of 100 x 30 did not become 80 x 25: $window_width x $window_height"

status=0
check() { # COLUMN ROW "BG FG" WHAT
  cell_is "$1" "$2" "$3" || { echo "FAIL: $4 at column $1 row $2: $($PYTHON "$HELPER" colours "$shot" "$1" "$2"), not $3" >&2; status=1; }
}
check 11 1 "$RED $WHITE" "the title, white on red"
check 30 10 "$GREEN -" "the log window, green"
check 30 20 "$BLUE -" "the bottom panel, blue"
check 62 5 "$CYAN $WHITE" "the statistics, white on cyan"
[ $status = 0 ] || fail "the main screen's colours"

# The cursor on the call of the new entry: an underline for overwrite (a
# quarter of the cell), the whole cell for insert (Alt-I).
[ "$(cursor_rows 14 5 $GREEN)" = 4 ] || fail "overwrite's cursor is not a quarter of the cell: $(cursor_rows 14 5 $GREEN) rows"
keys alt+i
wait_until 5 test "$(cursor_rows 14 5 $GREEN)" = 16 || fail "insert's cursor is not the whole cell: $(cursor_rows 14 5 $GREEN) rows"
keys alt+i
wait_until 5 test "$(cursor_rows 14 5 $GREEN)" = 4 || fail "Alt-I did not bring overwrite's cursor back"

# Three entries: Alt-F3 then Alt-C (CW), the call's first letter
# overwritten after Home and the last one added after End,
# each field ended by the keypad's Enter; Alt-F1 (15 m) and SSB, the
# keypad's Home and End (Num Lock off); Alt-F4, which Wine's window leaves
# to the program.
keys alt+F3 alt+c
typed xl1ab
keys Home d End c KP_Enter KP_Enter 7 KP_Enter
wait_until 10 records 1 || fail "the first entry did not reach TEST.LOG"
keys alt+F1 alt+F3
typed xp5a
keys KP_Home s KP_End a Return
typed ok1xyz
keys Return k Return
wait_until 10 records 2 || fail "the second entry did not reach TEST.LOG"
keys alt+F4
typed w1aw
keys Return Return 9 Return
wait_until 10 records 3 || fail "the third entry did not reach TEST.LOG"
[ "$(log_calls | tr '\n' ' ')" = "DL1ABC SP5AA W1AW " ] || fail "the calls: $(log_calls | tr '\n' ' ')"
[ "$(field mode 58 1)" = "C S C " ] || fail "the modes: $(field mode 58 1)"
[ "$(field band 18 3)" = "20 15 15 " ] || fail "the bands: $(field band 18 3)"

# Alt-H: the help, on blue, over the log window until Esc.
keys alt+h
wait_until 5 cell_is 50 10 "$BLUE -" || fail "Alt-H showed no help"
keys Escape
wait_until 5 cell_is 50 10 "$GREEN -" || fail "Esc did not close the help"
convert "$shot" "$BUILD/windows-console.png" || fail "could not keep the picture"

# Alt-X and Y: the .PAR and the .LOG saved, the lock gone.
sleep 1
keys alt+x
wait_until 5 cell_is 20 22 "$GREEN -" || fail "Alt-X showed no quit box"
keys y
wait_until 10 ended || fail "Alt-X and Y did not end ravnlog.exe"
wait_until 10 window_gone || fail "the window stayed after the end"
records 3 || fail "TEST.LOG after the quit: $(wc -c < "$work/TEST.LOG") bytes"
[ "$(work_time)" -gt 0 ] 2>/dev/null || fail "the quit wrote no work time into TEST.PAR: $(cat -A "$work/TEST.PAR")"
[ ! -e "$work/TEST.LCK" ] || fail "the lock was left after the quit"
wait "$launcher_pid"
launcher_pid=

# ---- A window smaller than 80 x 25 grows to it; Ctrl-Break (which Wine's
# window gives as a key, not as the console's event) ends in order.
write_contest
console_size 60 20
start_exe
wait_until 5 window_is "640 x 400" || fail "the window of 60 x 20 did not become 80 x 25: $window_width x $window_height"
typed g3abc
keys Return Return 5 Return
wait_until 10 records 4 || fail "the entry did not reach TEST.LOG"
sleep 1.5
keys ctrl+Pause
wait_until 10 ended || fail "Ctrl-Break did not end ravnlog.exe"
records 4 || fail "TEST.LOG after Ctrl-Break: $(wc -c < "$work/TEST.LOG") bytes"
[ "$(work_time)" -gt 0 ] 2>/dev/null || fail "Ctrl-Break wrote no work time into TEST.PAR: $(cat -A "$work/TEST.PAR")"
[ ! -e "$work/TEST.LCK" ] || fail "the lock was left after Ctrl-Break"
wait "$launcher_pid"
launcher_pid=

# ---- The window's close, as the close button makes it. Wine 8 ends the
# window's processes without the console's close event (on Windows the
# program has 5 s to save): ravnlog.exe is gone within them, every
# completed entry is on disk, the lock goes with the process, and the .PAR
# is whole.
write_contest
start_exe
typed ok1abc
keys Return Return 6 Return
wait_until 10 records 5 || fail "the entry did not reach TEST.LOG"
$PYTHON "$HELPER" close "$window" || fail "could not send WM_DELETE_WINDOW"
closed_at=$(date +%s%N)
for ((i = 0; i < 100; i++)); do ended && break; sleep 0.05; done
ended || fail "ravnlog.exe outlived its window by 5 s"
took=$((($(date +%s%N) - closed_at) / 1000000))
[ "$took" -lt 5000 ] || fail "ravnlog.exe took $took ms to end after the close"
records 5 || fail "TEST.LOG after the close: $(wc -c < "$work/TEST.LOG") bytes"
[ "$(log_calls | tail -n 1)" = OK1ABC ] || fail "the last entry after the close: $(log_calls | tail -n 1)"
[ "$(wc -l < "$work/TEST.PAR")" = 8 ] || fail "TEST.PAR is not whole after the close: $(cat -A "$work/TEST.PAR")"
(cd "$work" && $WINE "$base/bin/ravnlog.exe" --export adif TEST < /dev/null > /dev/null 2>&1) ||
  fail "the contest stayed locked after the close"
grep -q OK1ABC "$work/TEST.ADI" || fail "the export after the close lacks the last entry"

# ---- Started from Wine's cmd in its window: cmd's screen comes back at
# the end, white on black, the next prompt under the command's line.
console_size 80 25
(cd "$work" && exec $WINE wineconsole cmd >/dev/null 2>&1) &
launcher_pid=$!
wait_until 30 window_shown cmd || fail "no console window of cmd"
xdotool windowfocus --sync "$window" || fail "cmd's window took no focus"
typed "echo FIRST SCREEN"
keys Return
wait_until 10 cell_is 0 3 "000000 $WHITE" || fail "cmd did not echo (row 3)"
typed "$(tr / '\\' <<<"Z:$base/bin/ravnlog.exe") TEST"
keys Return
wait_until 20 cell_is 30 10 "$GREEN -" || fail "the main screen did not come from cmd"
sleep 0.5
keys alt+x
wait_until 5 cell_is 20 22 "$GREEN -" || fail "Alt-X showed no quit box"
keys y
wait_until 10 ended || fail "Alt-X and Y did not end ravnlog.exe started from cmd"
wait_until 5 cell_is 30 10 "000000 -" || fail "the program's screen stayed in cmd's window"
for row in 0 2 3 5 7; do # cmd's lines: its banner, the echo and its answer, the command, the next prompt
  cell_is 0 $row "000000 $WHITE" || fail "cmd's line $row did not come back: $($PYTHON "$HELPER" colours "$shot" 0 $row)"
done
for row in 4 6 8; do
  cell_is 0 $row "000000 -" || fail "row $row of cmd's window is not empty: $($PYTHON "$HELPER" colours "$shot" 0 $row)"
done
$PYTHON "$HELPER" close "$window" || fail "could not close cmd's window"
wait "$launcher_pid"
launcher_pid=
echo "ok (the close ended ravnlog.exe in $took ms)"
