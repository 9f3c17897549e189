#!/usr/bin/env bash
# Two entries typed into ravnlog TEST in a real terminal (a tmux pane): the
# main screen with its log frame, the two rows, the .LOG on disk after each
# entry, Alt-X y, and the entries back after a restart.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
[ -x "$BUILD/ravnlog" ] || fail "$BUILD/ravnlog is not built"
write_contest

HEADER='BAND═UTC══CALL═══════════CALL═══════════CTRL═M═P═MULT'
# Band, time, call, control, mode, points of a row of the log window.
ROW1='20  [0-9]{4} DL1ABC +007  S [0-9]'
ROW2='20  [0-9]{4} SP5AA +K    S 3 K'

log_size() { if [ -f "$work/TEST.LOG" ]; then stat -c %s "$work/TEST.LOG"; else echo 0; fi; }

log_size_is() { [ "$(log_size)" = "$1" ]; }
wait_for_log_size() { wait_until 10 log_size_is "$1"; }

# wait_for_row ROW REGEX: until screen row ROW matches (the file is on disk
# before the screen that shows it is sent to the terminal).
row_matches() { tmux_capture | sed -n "$1p" | grep -qE -- "$2"; }
wait_for_row() { wait_until 10 row_matches "$1" "$2"; }

quit_program() {
  tmux_send M-x
  tmux_wait_for "Are you sure" 10 || fail "no quit dialog: $(tmux_capture)"
  tmux_send y
  tmux_wait_ended 10 || fail "the program did not end after Alt-X y: $(tmux_capture)"
  local status
  status=$(tmux_exit_status)
  [ "$status" = 0 ] || fail "exit status $status"
}

start_program() {
  ravnlog_start --status
  tmux_wait_for "$HEADER" 10 || fail "no log frame with its column header: $(tmux_capture)"
}

start_program
screen=$(tmux_capture)
echo "$screen" | grep -qF "F I L E   :   TEST" || fail "no contest name in the title: $screen"

tmux_send dl1abc Enter
tmux_send Enter
tmux_send 7 Enter
wait_for_log_size 66 || fail "first entry not written: $(log_size) bytes"
tmux_send sp5aa Enter
tmux_send Enter
tmux_send k Enter
wait_for_log_size 132 || fail "second entry not written: $(log_size) bytes"

wait_for_row 7 "$ROW2" || fail "row 2: $(tmux_capture | sed -n 7p)"
screen=$(tmux_capture)
echo "$screen" | sed -n 5p | grep -qF "╔═══$HEADER═══╗" || fail "log frame header: $(echo "$screen" | sed -n 5p)"
echo "$screen" | sed -n 6p | grep -qE "$ROW1" || fail "row 1: $(echo "$screen" | sed -n 6p)"

quit_program
[ "$(log_size)" = 132 ] || fail "TEST.LOG after quit: $(log_size) bytes"
tmux_stop

start_program
wait_for_row 7 "$ROW2" || fail "entries not back after the restart: $(tmux_capture)"
tmux_capture | sed -n 6p | grep -qE "$ROW1" || fail "row 1 after restart: $(tmux_capture | sed -n 6p)"
quit_program
[ "$(log_size)" = 132 ] || fail "TEST.LOG after the second quit: $(log_size) bytes"
echo "ok"
