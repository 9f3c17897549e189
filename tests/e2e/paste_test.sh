#!/usr/bin/env bash
# A bracketed-paste start whose end marker never comes: the text after it is
# pasted text for a moment, and then keys act again (Enter completes the
# entry, Alt-X asks to quit) instead of being swallowed for good.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest
ravnlog_start --status

# ESC [ 200 ~, then d l 2 and Enter, in one write.
tmux_send -H 1b 5b 32 30 30 7e 64 6c 32 0d
# The paste wait is 300 ms without a byte; keys typed after it act.
sleep 0.6
tmux_send "abc" Enter Enter "7" Enter
sleep 0.5
tmux_send M-x
tmux_wait_for "Are you sure ?" 5 || fail "Alt-X did not ask to quit after the cut-off paste: $(tmux_capture)"
tmux_send "y"
[ "$(tmux_exit_status)" = 0 ] || fail "exit status $(tmux_exit_status)"
[ "$(wc -c < "$work/TEST.LOG")" -eq 66 ] || fail "TEST.LOG is not one entry: $(wc -c < "$work/TEST.LOG")"
# The pasted dl2 and the typed abc make one call; the Enter inside the paste
# did nothing.
[ "$(od -An -c -j 21 -N 7 "$work/TEST.LOG" | tr -d ' ')" = '006DL2ABC' ] ||
  fail "call in TEST.LOG: $(od -c "$work/TEST.LOG")"
echo "PASS: a paste without its end marker ends and keys act again"
