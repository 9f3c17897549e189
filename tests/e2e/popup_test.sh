# A pop-up in a real terminal: the double frame, the title and the inside in
# their colours over a screen of coloured text, and the text with its colours
# back in every cell once the pop-up is closed.
set -u
BUILD=${1:?build directory}
SOURCE=${2:?source directory}
. "$SOURCE/tests/e2e/tmux_lib.sh"
TMUX_SOCKET="ravn-popup-$$-$RANDOM"
tmux_require
trap tmux_stop EXIT

PROGRAM="$BUILD/popup_prog"
[ -x "$PROGRAM" ] || fail "$PROGRAM is not built"

# One line per cell: "row column fg bg character" (0-based) from
# capture-pane -e; fg/bg as the SGR numbers tmux gives (39/49 default).
cells() {
  tmux_capture -e | perl -CS -ne '
    BEGIN { $fg = 39; $bg = 49; }
    chomp; $row = $. - 1; $column = 0;
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        @codes = split /;/, $1; @codes = (0) unless @codes;
        while (@codes) {
          $code = shift @codes;
          if ($code == 0) { $fg = 39; $bg = 49; }
          elsif (($code >= 30 && $code <= 37) || ($code >= 90 && $code <= 97) || $code == 39) { $fg = $code; }
          elsif (($code >= 40 && $code <= 47) || ($code >= 100 && $code <= 107) || $code == 49) { $bg = $code; }
          elsif ($code == 38 || $code == 48) { shift @codes; shift @codes; }
        }
      } elsif (s/^[\x0e\x0f]//) {
      } elsif (s/^(.)//) { print "$row $column $fg $bg $1\n"; $column++; }
    }'
}

status=0
check_cell() { # ROW COLUMN "FG BG CHARACTER" WHAT
  local got
  got=$(grep -E "^$1 $2 " <<<"$CELLS" | cut -d' ' -f3-)
  if [ "$got" != "$3" ]; then
    echo "FAIL: $4 at row $1 column $2: got '$got', expected '$3'" >&2
    status=1
  fi
}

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
CELLS=$(cells)

# Frame (20, 6)-(60, 16): light red on black; title light cyan on black.
check_cell 5 19 "91 40 ╔" "top-left corner"
check_cell 5 20 "91 40 ═" "top edge"
check_cell 5 59 "91 40 ╗" "top-right corner"
check_cell 10 19 "91 40 ║" "left edge"
check_cell 10 59 "91 40 ║" "right edge"
check_cell 15 19 "91 40 ╚" "bottom-left corner"
check_cell 15 40 "91 40 ═" "bottom edge"
check_cell 15 59 "91 40 ╝" "bottom-right corner"
check_cell 5 32 "91 40 ═" "top edge before the title"
check_cell 5 34 "96 40 P" "title"
check_cell 5 44 "96 40 T" "title"
check_cell 5 46 "91 40 ═" "top edge after the title"
# Inside: white on blue.
check_cell 7 22 "97 44 I" "text inside"
blank=$(grep -E "^12 30 " <<<"$CELLS" | cut -d' ' -f4)
[ "$blank" = 44 ] || { echo "FAIL: blank inside cell background '$blank', expected 44" >&2; status=1; }
# Outside the pop-up the text is untouched.
check_cell 0 0 "32 40 R" "text outside"
check_cell 5 18 "$(row_colours 6) $(row_text 6 | cut -c19)" "text left of the frame"
check_cell 24 79 "$(row_colours 25) $(row_text 25 | cut -c80)" "bottom-right cell"

tmux_send a
for ((i = 0; i < 50; i++)); do
  tmux_capture | grep -qF "POP-UP TEST" || break
  sleep 0.1
done
sleep 0.3
CELLS=$(cells)
screen=$(tmux_capture)
for row in $(seq 1 25); do
  [ "$(sed -n "${row}p" <<<"$screen")" = "$(row_text "$row")" ] ||
    { echo "FAIL: row $row after the pop-up: '$(sed -n "${row}p" <<<"$screen")'" >&2; status=1; }
done
for row in 6 7 11 16; do
  for column in 20 21 40 60; do
    r=$((row - 1)) c=$((column - 1))
    check_cell $r $c "$(row_colours $row) $(row_text $row | cut -c$column)" "restored cell"
  done
done

tmux_send b
for ((i = 0; i < 50; i++)); do
  [ "$(tmux -L "$TMUX_SOCKET" display-message -t t -p '#{pane_dead}' 2>/dev/null)" = 1 ] && break
  sleep 0.1
done
[ "$(tmux -L "$TMUX_SOCKET" display-message -t t -p '#{pane_dead}')" = 1 ] ||
  { echo "FAIL: the program did not end after the second key" >&2; status=1; }
[ "$status" = 0 ] && echo "PASS: pop-up frame, title and inside in colour; the text back after closing"
exit "$status"
