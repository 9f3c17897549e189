#!/usr/bin/env bash
# The first entry of a contest creates its .LOG: the folder is synced after
# the file, so that the new name itself is on disk before the program goes
# on (seen in the system calls).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
strace_require
write_contest
folder=$(cd "$work" && pwd -P)
tmux_start "bash --norc -c 'cd $work && exec strace -f -y -e trace=openat,fsync -o $work/trace.txt $BUILD/ravnlog TEST'"
tmux_wait_for "BAND═UTC══CALL" 20 || fail "the main screen did not come: $(tmux_capture)"
tmux_send "dl1abc" Enter Enter "7" Enter
wait_until 5 file_filled "$work/TEST.LOG" || fail "the entry was not written"
tmux_send M-x y
tmux_wait_ended 10 || fail "the program did not end"
# From the creation of TEST.LOG to the quit's first replace: the file's
# sync, then the folder's.
awk -v folder="$folder" '
  /"TEST\.LOG", O_RDWR\|O_CREAT\|O_EXCL/ { created = 1; next }
  created && /TEST\.PAR\.new/ { exit }
  created && index($0, "fsync(") && index($0, folder "/TEST.LOG>") { file = 1 }
  created && file && index($0, "fsync(") && index($0, "<" folder ">") { print "synced"; exit }
' "$work/trace.txt" | grep -q synced || fail "no sync of the folder after TEST.LOG was made: $(grep -E 'TEST|fsync' "$work/trace.txt")"
echo "ok"
