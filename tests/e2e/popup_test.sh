# A pop-up in a real terminal: the double frame, the title and the inside in
# their colours over a screen of coloured text, and the text with its colours
# back in every cell once the pop-up is closed.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"

PROGRAM="$BUILD/popup_prog"
[ -x "$PROGRAM" ] || fail "$PROGRAM is not built"


status=0

# The text of a screen row (1-based), as the program writes it.
row_text() {
  local words="Row $1 of the text under the pop-up, QSO log SP9ABC DL1XYZ " text=""
  while [ ${#text} -lt 80 ]; do text+=$words; done
  printf '%s' "${text:0:80}"
}
# Colours of a row: even rows yellow on blue, odd rows green on black.
row_colours() { if (($1 % 2 == 0)); then echo "93 44"; else echo "32 40"; fi; }

tmux_start "$PROGRAM"
tmux_wait_for "POP-UP TEST" 10 || fail "the pop-up did not appear: $(tmux_capture)"
sleep 0.3
CELLS=$(tmux_cells)

# Frame (20, 6)-(60, 16): light red on black; title light cyan on black.
check_cell 5 19 "91 40 0 ╔" "top-left corner"
check_cell 5 20 "91 40 0 ═" "top edge"
check_cell 5 59 "91 40 0 ╗" "top-right corner"
check_cell 10 19 "91 40 0 ║" "left edge"
check_cell 10 59 "91 40 0 ║" "right edge"
check_cell 15 19 "91 40 0 ╚" "bottom-left corner"
check_cell 15 40 "91 40 0 ═" "bottom edge"
check_cell 15 59 "91 40 0 ╝" "bottom-right corner"
check_cell 5 32 "91 40 0 ═" "top edge before the title"
check_cell 5 34 "96 40 0 P" "title"
check_cell 5 44 "96 40 0 T" "title"
check_cell 5 46 "91 40 0 ═" "top edge after the title"
# Inside: white on blue.
check_cell 7 22 "97 44 0 I" "text inside"
blank=$(grep -E "^12 30 " <<<"$CELLS" | cut -d' ' -f4)
[ "$blank" = 44 ] || { echo "FAIL: blank inside cell background '$blank', expected 44" >&2; status=1; }
# Outside the pop-up the text is untouched.
check_cell 0 0 "32 40 0 R" "text outside"
check_cell 5 18 "$(row_colours 6) 0 $(row_text 6 | cut -c19)" "text left of the frame"
check_cell 24 79 "$(row_colours 25) 0 $(row_text 25 | cut -c80)" "bottom-right cell"

tmux_send a
tmux_wait_gone "POP-UP TEST" 5
sleep 0.3
CELLS=$(tmux_cells)
screen=$(tmux_capture)
for row in $(seq 1 25); do
  [ "$(sed -n "${row}p" <<<"$screen")" = "$(row_text "$row")" ] ||
    { echo "FAIL: row $row after the pop-up: '$(sed -n "${row}p" <<<"$screen")'" >&2; status=1; }
done
for row in 6 7 11 16; do
  for column in 20 21 40 60; do
    r=$((row - 1)) c=$((column - 1))
    check_cell $r $c "$(row_colours $row) 0 $(row_text $row | cut -c$column)" "restored cell"
  done
done

tmux_send b
tmux_wait_ended 5 || { echo "FAIL: the program did not end after the second key" >&2; status=1; }
[ "$status" = 0 ] && echo "PASS: pop-up frame, title and inside in colour; the text back after closing"
exit "$status"
