# The terminal back end in a tmux pane: a double-line box with a title over
# coloured text must show with the box characters and the PC colours, and the
# text under it must come back once the box is gone. Once in a UTF-8 locale,
# once in the C locale, where the frame is drawn with the line-drawing set;
# a terminal too small gets a message naming the size needed; the terminal
# modes are the same after the program as before it.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
MODES=$work/modes

PROGRAM="$BUILD/terminal_draw_prog"
[ -x "$PROGRAM" ] || fail "$PROGRAM is not built"

status=0

check_cursor() { # COLUMN ROW WHAT
  local got
  got=$(tmux_pane_value '#{cursor_x} #{cursor_y} #{cursor_flag}')
  [ "$got" = "$1 $2 1" ] || { echo "FAIL: $LOCALE_NAME: $3: cursor '$got', expected '$1 $2 1'" >&2; status=1; }
}

# Rows 8 and 12 of the text under the box, as the program makes them.
ROW8='DL1XYZ Row %% of the screen text under the box, QSO log SP9ABC DL1XYZ Row %% of'
ROW12='text under the box, QSO log SP9ABC DL1XYZ Row %% of the screen text under the bo'

for LOCALE_NAME in C.UTF-8 C; do
  CHECK_CONTEXT=$LOCALE_NAME
  rm -f "$MODES.before" "$MODES.after"
  tmux_start "sh -c 'stty -a > $MODES.before; LANG=$LOCALE_NAME LC_ALL=$LOCALE_NAME $PROGRAM; stty -a > $MODES.after; sleep 30'"
  tmux_wait_for "DRAW TEST" 10 || fail "$LOCALE_NAME: the box did not appear"
  sleep 0.2
  CELLS=$(tmux_cells)

  if [ "$LOCALE_NAME" = C.UTF-8 ]; then
    check_cell 8 20 "97 41 0 ╔" "top-left corner"
    check_cell 8 21 "97 41 0 ═" "top edge"
    check_cell 8 59 "97 41 0 ╗" "top-right corner"
    check_cell 12 20 "97 41 0 ║" "left edge"
    check_cell 12 59 "97 41 0 ║" "right edge"
    check_cell 16 20 "97 41 0 ╚" "bottom-left corner"
    check_cell 16 40 "97 41 0 ═" "bottom edge"
    check_cell 16 59 "97 41 0 ╝" "bottom-right corner"
  else
    check_cell 8 20 "97 41 1 l" "top-left corner"
    check_cell 8 21 "97 41 1 q" "top edge"
    check_cell 8 59 "97 41 1 k" "top-right corner"
    check_cell 12 20 "97 41 1 x" "left edge"
    check_cell 16 20 "97 41 1 m" "bottom-left corner"
    check_cell 16 59 "97 41 1 j" "bottom-right corner"
  fi
  check_cell 8 35 "93 41 0 D" "title"
  check_cell 8 43 "93 41 0 T" "title"
  check_cell 12 22 "30 47 0 I" "text inside"
  check_cell 10 30 "39 47 0  " "blank inside" # tmux keeps only the background of erased cells
  check_cell 0 0 "37 44 0 R" "text outside"
  check_cell 24 79 "37 44 0 1" "bottom-right cell"
  check_cursor 22 12 "cursor in the box"

  if [ "$LOCALE_NAME" = C.UTF-8 ]; then
    tmux -L "$TMUX_SOCKET" resize-window -t t -x 70 -y 20
    tmux_wait_for "ravnlog needs a terminal of 80 x 25; this one is 70 x 20" 5 ||
      { echo "FAIL: no size message in a 70 x 20 terminal: $(tmux_capture)" >&2; status=1; }
    tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 25
    tmux_wait_for "DRAW TEST" 5 || { echo "FAIL: the box did not come back at 80 x 25" >&2; status=1; }
    sleep 0.2
    CELLS=$(tmux_cells)
    check_cell 8 20 "97 41 0 ╔" "top-left corner after the resize"
    check_cell 12 22 "30 47 0 I" "text inside after the resize"
    check_cursor 22 12 "cursor after the resize"
  fi

  tmux_send a
  tmux_wait_gone "DRAW TEST" 5
  sleep 0.2
  CELLS=$(tmux_cells)
  screen=$(tmux_capture)
  [ "$(sed -n 9p <<<"$screen")" = "$ROW8" ] || { echo "FAIL: $LOCALE_NAME: row 8 after the box: $(sed -n 9p <<<"$screen")" >&2; status=1; }
  [ "$(sed -n 13p <<<"$screen")" = "$ROW12" ] || { echo "FAIL: $LOCALE_NAME: row 12 after the box: $(sed -n 13p <<<"$screen")" >&2; status=1; }
  check_cell 8 20 "37 44 0 ${ROW8:20:1}" "text where the corner was"
  check_cell 12 22 "37 44 0 ${ROW12:22:1}" "text where the box was"
  check_cursor 0 24 "cursor after the box"

  tmux_send b
  if ! wait_until 5 file_filled "$MODES.after"; then
    echo "FAIL: $LOCALE_NAME: the program did not end" >&2
    status=1
  elif ! cmp -s "$MODES.before" "$MODES.after"; then
    echo "FAIL: $LOCALE_NAME: terminal modes not restored: $(diff "$MODES.before" "$MODES.after")" >&2
    status=1
  fi
  tmux_stop
done
[ "$status" = 0 ] && echo "PASS: box, colours and restored text in UTF-8 and C locales"
exit "$status"
