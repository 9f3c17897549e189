#!/usr/bin/env bash
# Update after update through the terminal back end (only the cells that
# changed sent, the colours left standing between updates, blanks erased in
# runs): the pane must show every cell of the last screen in its character
# and its PC colours, as the program holds it. In xterm-256color (16
# colours) and in xterm (8 colours, bright as bold).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
PROGRAM="$BUILD/terminal_updates_prog"
[ -x "$PROGRAM" ] || fail "$PROGRAM is not built"

# The cells the screen file asks for, as tmux_cells prints them; a blank
# shows only its background. PC colour n is curses colour 0 4 2 6 1 5 3 7.
expected_cells() { # SCREEN_FILE COLOURS
  perl -CS -ne '
    BEGIN { @curses = (0, 4, 2, 6, 1, 5, 3, 7); %glyph = ("C4" => "\x{2500}", "B3" => "\x{2502}"); $colours = shift @ARGV; }
    chomp; $cell = $. - 1; $row = int($cell / 80); $column = $cell % 80;
    ($c, $a) = (substr($_, 0, 2), hex(substr($_, 2, 2)));
    $char = $glyph{$c} // chr(hex($c)); $f = $a & 15; $b = ($a >> 4) & 7;
    $fg = $colours == 16 ? ($f & 8 ? 90 : 30) + $curses[$f & 7] : 30 + $curses[$f & 7];
    $bold = $colours == 16 ? "" : ($f & 8 ? "+" : "");
    $fg = $char eq " " ? "-" : "$fg$bold";
    print "$row $column $fg ", 40 + $curses[$b], " $char\n";' "$2" "$1"
}

# The pane's cells in the same form: bold (SGR 1) marked with +, the line
# drawing characters as they show, blanks at the end of a row kept.
shown_cells() {
  tmux_capture -e -N | perl -CS -ne '
    BEGIN { $fg = 39; $bg = 49; $bold = ""; }
    chomp; $row = $. - 1; $column = 0;
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        @codes = split /;/, $1; @codes = (0) unless @codes;
        for $code (@codes) {
          if ($code == 0) { $fg = 39; $bg = 49; $bold = ""; }
          elsif ($code == 1) { $bold = "+"; }
          elsif ($code == 22) { $bold = ""; }
          elsif (($code >= 30 && $code <= 37) || ($code >= 90 && $code <= 97) || $code == 39) { $fg = $code; }
          elsif (($code >= 40 && $code <= 47) || $code == 49) { $bg = $code; }
        }
      } elsif (s/^(.)//) {
        $f = $1 eq " " ? "-" : "$fg$bold";
        print "$row $column $f $bg $1\n"; $column++;
      }
    }'
}

status=0
for case in "xterm-256color 16" "xterm 8"; do
  set -- $case
  rm -f "$work/screen"
  tmux_start "$PROGRAM $work/screen; sleep 30" "$1"
  wait_until 10 file_filled "$work/screen" || fail "$1: the program did not draw its updates"
  sleep 0.5
  if ! diff <(expected_cells "$work/screen" "$2") <(shown_cells) > "$work/diff"; then
    echo "FAIL: $1: cells differ from the program's screen:" >&2
    head -20 "$work/diff" >&2
    status=1
  fi
  [ "$(tmux_pane_value '#{cursor_x} #{cursor_y}')" = "17 9" ] || { echo "FAIL: $1: cursor not at 17 9" >&2; status=1; }
  tmux_send a
  tmux_stop
done
[ "$status" = 0 ] && echo "PASS: 400 updates leave every cell as the program holds it, in 16 and 8 colours"
exit "$status"
