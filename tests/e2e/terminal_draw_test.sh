# The terminal back end in a tmux pane: a double-line box with a title over
# coloured text must show with the box characters and the PC colours, and the
# text under it must come back once the box is gone. Once in a UTF-8 locale,
# once in the C locale, where the frame is drawn with the line-drawing set;
# a terminal too small gets a message naming the size needed; the terminal
# modes are the same after the program as before it.
set -u
BUILD=${1:?build directory}
SOURCE=${2:?source directory}
. "$SOURCE/tests/e2e/tmux_lib.sh"
tmux_require
MODES=$(mktemp -d)/modes
trap 'tmux_stop; rm -rf "${MODES%/modes}"' EXIT

PROGRAM="$BUILD/terminal_draw_prog"
[ -x "$PROGRAM" ] || fail "$PROGRAM is not built"

# One line per cell: "row column fg bg acs character" from capture-pane -e,
# fg/bg as the SGR numbers tmux gives (39/49 default), acs 1 inside SO..SI.
cells() {
  tmux_capture -e | perl -CS -ne '
    BEGIN { $fg = 39; $bg = 49; $acs = 0; }
    chomp; $row = $. - 1; $column = 0;
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        @codes = split /;/, $1; @codes = (0) unless @codes;
        while (@codes) {
          $code = shift @codes;
          if ($code == 0) { $fg = 39; $bg = 49; }
          elsif (($code >= 30 && $code <= 37) || ($code >= 90 && $code <= 97) || $code == 39) { $fg = $code; }
          elsif (($code >= 40 && $code <= 47) || ($code >= 100 && $code <= 107) || $code == 49) { $bg = $code; }
          elsif ($code == 38) { shift @codes; $fg = "c" . shift @codes; }
          elsif ($code == 48) { shift @codes; $bg = "c" . shift @codes; }
        }
      } elsif (s/^\x0e//) { $acs = 1; }
      elsif (s/^\x0f//) { $acs = 0; }
      elsif (s/^(.)//) { print "$row $column $fg $bg $acs $1\n"; $column++; }
    }'
}

status=0
check_cell() { # ROW COLUMN "FG BG ACS CHARACTER" WHAT
  local got
  got=$(grep -E "^$1 $2 " <<<"$CELLS" | cut -d' ' -f3-)
  if [ "$got" != "$3" ]; then
    echo "FAIL: $LOCALE_NAME: $4 at row $1 column $2: got '$got', expected '$3'" >&2
    status=1
  fi
}

check_cursor() { # COLUMN ROW WHAT
  local got
  got=$(tmux -L "$TMUX_SOCKET" display-message -t t -p '#{cursor_x} #{cursor_y} #{cursor_flag}')
  [ "$got" = "$1 $2 1" ] || { echo "FAIL: $LOCALE_NAME: $3: cursor '$got', expected '$1 $2 1'" >&2; status=1; }
}

# Rows 8 and 12 of the text under the box, as the program makes them.
ROW8='DL1XYZ Row %% of the screen text under the box, QSO log SP9ABC DL1XYZ Row %% of'
ROW12='text under the box, QSO log SP9ABC DL1XYZ Row %% of the screen text under the bo'

for LOCALE_NAME in C.UTF-8 C; do
  TMUX_SOCKET="ravn-draw-$$-$LOCALE_NAME"
  rm -f "$MODES.before" "$MODES.after"
  tmux -L "$TMUX_SOCKET" -f /dev/null new-session -d -s t -x 80 -y 25 \
    "stty -a > '$MODES.before'; env TERM=xterm-256color LANG=$LOCALE_NAME LC_ALL=$LOCALE_NAME '$PROGRAM'; stty -a > '$MODES.after'; sleep 30" ||
    fail "tmux did not start"
  tmux -L "$TMUX_SOCKET" set -g escape-time 10 >/dev/null
  tmux_wait_for "DRAW TEST" 10 || fail "$LOCALE_NAME: the box did not appear"
  sleep 0.2
  CELLS=$(cells)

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
    CELLS=$(cells)
    check_cell 8 20 "97 41 0 ╔" "top-left corner after the resize"
    check_cell 12 22 "30 47 0 I" "text inside after the resize"
    check_cursor 22 12 "cursor after the resize"
  fi

  tmux_send a
  for ((i = 0; i < 50; i++)); do
    tmux_capture | grep -qF "DRAW TEST" || break
    sleep 0.1
  done
  sleep 0.2
  CELLS=$(cells)
  screen=$(tmux_capture)
  [ "$(sed -n 9p <<<"$screen")" = "$ROW8" ] || { echo "FAIL: $LOCALE_NAME: row 8 after the box: $(sed -n 9p <<<"$screen")" >&2; status=1; }
  [ "$(sed -n 13p <<<"$screen")" = "$ROW12" ] || { echo "FAIL: $LOCALE_NAME: row 12 after the box: $(sed -n 13p <<<"$screen")" >&2; status=1; }
  check_cell 8 20 "37 44 0 ${ROW8:20:1}" "text where the corner was"
  check_cell 12 22 "37 44 0 ${ROW12:22:1}" "text where the box was"
  check_cursor 0 24 "cursor after the box"

  tmux_send b
  for ((i = 0; i < 50; i++)); do
    [ -s "$MODES.after" ] && break
    sleep 0.1
  done
  if [ ! -s "$MODES.after" ]; then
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
