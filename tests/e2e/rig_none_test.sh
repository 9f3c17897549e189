#!/usr/bin/env bash
# Without --rig (and with RAVNLOG_RIG empty) no connection is tried and
# nothing of a receiver is shown: strace sees no network socket.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
[ -x "$BUILD/ravnlog" ] || fail "$BUILD/ravnlog is not built"
command -v strace >/dev/null || fail "strace is missing: tools/install-deps.sh --test"
write_contest
tmux_start "bash --norc -c 'cd $work && RAVNLOG_RIG= exec strace -f -qq -e trace=socket,connect -o $work/trace $BUILD/ravnlog TEST'"
tmux_wait_for "BAND═UTC══CALL" 20 || fail "the main screen did not come: $(tmux_capture)"
# Two seconds: four polls, had there been a receiver.
sleep 2
tmux_capture | sed -n 1p | grep -qE 'TIME -  [0-9]{2}:[0-9]{2}:[0-9]{2}$' || fail "clock row: $(tmux_capture | sed -n 1p)"
tmux_send M-x
tmux_wait_for "Are you sure" 10 || fail "no quit dialog: $(tmux_capture)"
tmux_send y
tmux_wait_ended 10 || fail "the program did not end after Alt-X y"
[ -f "$work/trace" ] || fail "strace wrote nothing"
if grep -E 'AF_INET|AF_INET6' "$work/trace"; then fail "a network socket without a receiver"; fi
echo "ok"
