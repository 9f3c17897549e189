#!/usr/bin/env bash
# Two processes on one contest: while the logger has TEST open, a second
# logger, an export and a repair are refused before they write anything;
# the lock goes with the first process even when it is killed.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest

# Where no TEST.LCK can be made (no inodes left, a folder that takes no new
# files) the lock on TEST.LOG alone keeps a second run off; strace makes the
# lock file's open fail as such a folder would.
folder=$(cd "$work" && pwd -P)
no_lock_file="strace -o /dev/null -P $folder/TEST.LCK -e inject=openat:error=ENOSPC"
prefix=""

# second ARGS...: a second process in $work (run through $prefix); its exit
# code, and what it said on standard error in $err.
second() {
  (cd "$work" && $prefix "$BUILD/ravnlog" "$@" < /dev/null > "$work/out.txt" 2> "$work/err.txt")
  code=$?
  err=$(cat "$work/err.txt")
}

refused() { # WHAT ARGS...
  local what=$1
  shift
  second "$@"
  [ "$code" = 2 ] || fail "$what: exit code $code, not 2 ($err)"
  [ "$err" = "ravnlog: the contest TEST is open elsewhere; close it there first" ] || fail "$what: said: $err"
}

ravnlog_start
tmux_send "aa1aa" Enter Enter "1" Enter
wait_until 5 file_filled "$work/TEST.LOG" || fail "the first entry was not written"
first=$(tmux_pane_pid)
cp "$work/TEST.LOG" "$work/before.LOG"
cp "$work/TEST.PAR" "$work/before.PAR"

refused "a second logger" TEST
refused "a second logger, small letters" test
refused "an export" --export cabrillo TEST
refused "a repair" --repair TEST
[ ! -e "$work/TEST.CBR" ] || fail "the refused export wrote TEST.CBR"
cmp -s "$work/TEST.LOG" "$work/before.LOG" || fail "TEST.LOG changed"
cmp -s "$work/TEST.PAR" "$work/before.PAR" || fail "TEST.PAR changed"

# The first goes on, its next entry after the first; still the only one.
tmux_send "bb2bb" Enter Enter "2" Enter
wait_until 5 test "$(wc -c < "$work/TEST.LOG")" -eq 132 || fail "the second entry was not written"
refused "a second logger after an entry" TEST
if can_strace; then
  prefix=$no_lock_file
  refused "a second logger that can make no lock file" TEST
  refused "an export that can make no lock file" --export adif TEST
  prefix=""
  [ "$(wc -c < "$work/TEST.LOG")" -eq 132 ] || fail "TEST.LOG changed under the refused runs"
fi

# Killed, it leaves at most a lock file that blocks nobody.
kill -KILL "$first"
tmux_wait_ended 5 || fail "the first logger did not die"
tmux_stop
second --export adif TEST
[ "$code" = 0 ] || fail "export after the kill: exit code $code ($err)"
[ "$(cat "$work/out.txt")" = TEST.ADI ] || fail "export after the kill said: $(cat "$work/out.txt")"

# An orderly end takes the lock file away.
ravnlog_start --status
tmux_send M-x y
[ "$(tmux_exit_status)" = 0 ] || fail "the logger after the kill did not end with 0"
[ ! -e "$work/TEST.LCK" ] || fail "the lock file was left after the quit"
[ "$(wc -c < "$work/TEST.LOG")" -eq 132 ] || fail "TEST.LOG is not the two entries"

# A first logger that could make no lock file still holds TEST.LOG: a
# second one, which can, is refused and takes its own lock file away.
if can_strace; then
  tmux_stop
  tmux_start "bash --norc -c 'cd $work && exec $no_lock_file $BUILD/ravnlog TEST'"
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "the main screen did not come: $(tmux_capture)"
  [ ! -e "$work/TEST.LCK" ] || fail "a lock file was made in spite of the fault"
  tmux_send "cc3cc" Enter Enter "3" Enter
  wait_until 5 test "$(wc -c < "$work/TEST.LOG")" -eq 198 || fail "the third entry was not written"
  refused "a second logger beside one without a lock file" TEST
  [ ! -e "$work/TEST.LCK" ] || fail "the refused logger left its lock file"
  tmux_send M-x y
  tmux_wait_ended 10 || fail "the logger without a lock file did not end"
  [ "$(wc -c < "$work/TEST.LOG")" -eq 198 ] || fail "TEST.LOG is not the three entries"

  # Neither file can be had: the start is refused, naming both reasons.
  prefix="strace -o /dev/null -P $folder/TEST.LCK -P $folder/TEST.LOG -e inject=openat:error=ENOSPC"
  second TEST
  [ "$code" = 2 ] || fail "a logger with neither lock: exit code $code, not 2 ($err)"
  [ "$err" = "ravnlog: the contest TEST cannot be locked against a second run: TEST.LCK cannot be made (No space left on device) nor TEST.LOG locked (No space left on device)" ] ||
    fail "a logger with neither lock said: $err"
  [ "$(wc -c < "$work/TEST.LOG")" -eq 198 ] || fail "the refused start changed TEST.LOG"
fi
echo "ok"
