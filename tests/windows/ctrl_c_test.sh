#!/usr/bin/env bash
# Under Wine Ctrl-C reaches the program as the console's Ctrl-C event (the
# event a real console sends for Ctrl-Break), and the program ends in order
# as on SIGINT: the .PAR is written with the work
# time, the .LOG keeps every completed entry, exit code 0, no lock left.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
write_contest
exe_start
tmux_send "aa1aa" Enter Enter "1" Enter
wait_until 10 file_filled "$work/TEST.LOG" || fail "the entry was not written: $(tmux_capture)"
tmux_send "bb2"
sleep 1.5
tmux_send C-c
[ "$(tmux_exit_status)" = 0 ] || fail "Ctrl-C did not end the program with 0: $(tmux_capture)"
[ "$(wc -c < "$work/TEST.LOG")" = 66 ] || fail "TEST.LOG is not the one completed entry: $(wc -c < "$work/TEST.LOG") bytes"
ticks=$(sed -n 7p "$work/TEST.PAR" | tr -d '\r')
[ "${ticks:-0}" -gt 0 ] 2>/dev/null || fail "TEST.PAR got no work time: $(cat -A "$work/TEST.PAR")"
[ ! -e "$work/TEST.LCK" ] || fail "the lock file was left"
echo "ok"
