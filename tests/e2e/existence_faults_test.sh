#!/usr/bin/env bash
# A disk error while the start looks for the contest's files is no "file
# absent": two failing lstat calls on TEST.LOG (strace injects EIO) end the
# start with the run-time error naming TEST.LOG, and the stored entries stay
# as they were, where the start once opened an empty log and the quit wrote
# it over them.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
strace_require
write_contest
ravnlog_start --status
for call in dl1aaa dl2bbb dl3ccc dl4ddd dl5eee; do tmux_send "$call" Enter Enter "7" Enter; done
wait_until 20 test "$(wc -c < "$work/TEST.LOG" 2>/dev/null || echo 0)" -eq 330 || fail "the five entries were not written"
tmux_send M-x y
[ "$(tmux_exit_status)" = 0 ] || fail "the first run did not end with 0"
tmux_stop
cp "$work/TEST.LOG" "$work/five.LOG"
cp "$work/TEST.PAR" "$work/before.PAR"

# The stat family by its class, whatever the machine calls lstat.
inject="-e trace=%%stat -e inject=%%stat:error=EIO:when=1..2"
rm -f "$work/exit.status"
tmux_start "bash --norc -c 'cd $work && strace -o $work/trace.txt -P TEST.LOG $inject $BUILD/ravnlog TEST; echo \$? > $work/exit.status'"
wait_until 30 file_filled "$work/exit.status" || {
  # Had the start gone on, the entry and the quit would write TEST.LOG.
  tmux_send "sp1new" Enter Enter "3" Enter M-x y
  fail "the start went on after the failing lookups: $(tmux_capture)"
}
grep -q "INJECTED" "$work/trace.txt" || fail "no lookup of TEST.LOG failed: $(cat "$work/trace.txt")"
status=$(cat "$work/exit.status")
[ "$status" = 100 ] || fail "exit status $status, not 100: $(tmux_capture)"
tmux_wait_for "Runtime error 100 at LockContest (TEST.LOG)" 15 || fail "the error was not shown: $(tmux_capture)"
cmp -s "$work/TEST.LOG" "$work/five.LOG" || fail "TEST.LOG changed"
cmp -s "$work/TEST.PAR" "$work/before.PAR" || fail "TEST.PAR changed"
echo "ok"
