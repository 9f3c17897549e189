#!/usr/bin/env bash
# ravnlog.exe under Wine draws the main screen with the PC's characters and
# colours: the console attribute is the PC attribute byte, code page 437
# shown as its Unicode characters; --version's text reads the same.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"

# --version's sharp s as the console shows it (given as a character, not
# as UTF-8 bytes read in the console's code page), and as UTF-8 in a file.
# (Wine moves its terminal's cursor down at the end: the line may be in
# the pane's history.)
version_line() { tmux_capture -S -50 | grep -a '^ravnlog 1\.0'; }
wine_start --version
wait_until 30 version_line >/dev/null || fail "--version printed nothing: $(tmux_capture -S -50)"
[ "$(version_line)" = "ravnlog 1.0ß" ] || fail "--version in the console: $(version_line)"
tmux_stop
(cd "$work" && $WINE "$BUILD/ravnlog.exe" --version > version.txt)
[ "$(od -An -tx1 "$work/version.txt" | tr -d ' \n')" = "$(printf 'ravnlog 1.0\xc3\x9f\r\n' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "--version into a file: $(od -c "$work/version.txt")"

write_contest
exe_start
tmux_wait_for "SCORE" 10 || fail "no statistics: $(tmux_capture)"
sleep 0.5

screen=$(tmux_capture)
for text in "Z U - D A - V O V U R A D  (SWL) ver 1.0ß" "F I L E   :   TEST" "C A L L   :   SP9XYZ" \
            "╔═══BAND═UTC══CALL═══════════CALL═══════════CTRL═M═P═MULT═══╗" "STATISTICS" "ACTIVE WORK TIME"; do
  grep -qF -- "$text" <<<"$screen" || fail "no \"$text\" on the screen: $screen"
done

# Colours as tmux gives them: 97 white, 96 light cyan, 41 red, 42 green,
# 44 blue, 46 cyan; Wine writes the console's own 07h (light grey on
# black) as the terminal's default colours, 39 and 49.
CELLS=$(tmux_cells)
status=0
check_cell 0 5 "97 41 0 ╔" "the title frame, white on red"
check_cell 1 11 "97 41 0 Z" "the title, white on red"
check_cell 4 0 "39 49 0 ╔" "the log window's frame"
check_cell 4 4 "96 49 0 B" "the log window's heading, light cyan"
check_cell 5 1 "96 42 0  " "the log window, green"
check_cell 5 5 "97 42 0 2" "the band of the entry being typed, white on green"
check_cell 5 62 "97 46 0 -" "the statistics, white on cyan"
check_cell 18 14 "97 44 0 C" "the chart's CW heading, on blue"
check_cell 18 62 "97 46 0 S" "SCORE, on cyan"
[ $status = 0 ] || fail "the cells above: $(tmux_capture -e | head -n 8 | cat -v)"

# A dupe is light red (91) on green as the call is typed.
tmux_send M-F4 "dl1abc" Enter Enter "7" Enter
wait_until 10 file_filled "$work/TEST.LOG" || fail "the entry was not written: $(tmux_capture)"
tmux_send "dl1abc" Enter
wait_until 5 screen_has "DL1ABC                             C 0" || true
sleep 0.5
CELLS=$(tmux_cells)
check_cell 6 14 "91 42 0 D" "the dupe's call, light red"
check_cell 5 14 "97 42 0 D" "the first entry's call, white"
[ $status = 0 ] || fail "the dupe's colours: $(tmux_capture | sed -n 6,8p)"
echo "ok"
