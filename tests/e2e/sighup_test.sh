#!/usr/bin/env bash
# A hang-up is an orderly end: the program saves the parameters and the
# whole log as the quit dialog does, once with kill -HUP and once with the
# terminal taken away (tmux kill-pane).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest

step() { tmux_wait_for "$1" "${2:-10}" || fail "no \"$1\" on the screen: $(tmux_capture)"; }
par_line() { tr -d '\r' < "$work/TEST.PAR" | sed -n "${1}p"; }
wait_gone() {
  wait_until 20 process_gone "$1" && return 0
  fail "the program did not end ($2): $(ps -o pid,stat,wchan:20,cmd -p "$1")"
}

ravnlog_start
step "STATISTICS"
pid=$(tmux_pane_pid)
entered() { wait_until 10 log_size_is "$1" || fail "the entry was not written: $(log_size) bytes"; }
tmux_send "dl1abc" Enter Enter "7" Enter
entered 66
tmux_send "g3xyz" Enter Enter "12" Enter
entered 132
tmux_send "k1abc" Enter Enter "123" Enter
entered 198
# More than 30 ticks of work time.
wait_run_time 2
kill -HUP "$pid"
wait_gone "$pid" "kill -HUP"
[ "$(wc -c < "$work/TEST.LOG")" -eq 198 ] || fail "TEST.LOG is not three entries: $(wc -c < "$work/TEST.LOG")"
for call in DL1ABC G3XYZ K1ABC; do grep -q "$call" "$work/TEST.LOG" || fail "$call is not in the log"; done
first=$(par_line 7)
[ "$first" -gt 30 ] 2>/dev/null || fail "work time after kill -HUP: $(par_line 7)"
[ "$(par_line 1)" = "SP9XYZ" ] || fail "TEST.PAR line 1: $(par_line 1)"
tmux_stop

# The call typed but not completed is not an entry; the log is rewritten whole.
ravnlog_start
step "DL1ABC"
pid=$(tmux_pane_pid)
tmux_send "sp9aaa" Enter Enter "k" Enter
entered 264
tmux_send "dl2xx"
step "DL2XX"
# Work time of this run too.
wait_run_time 1
tmux -L "$TMUX_SOCKET" kill-pane -t t
wait_gone "$pid" "kill-pane"
[ "$(wc -c < "$work/TEST.LOG")" -eq 264 ] || fail "TEST.LOG is not four entries: $(wc -c < "$work/TEST.LOG")"
grep -q "SP9AAA" "$work/TEST.LOG" || fail "SP9AAA is not in the log"
grep -q "DL2XX" "$work/TEST.LOG" && fail "the unfinished DL2XX was saved as an entry"
second=$(par_line 7)
[ "$second" -gt "$first" ] 2>/dev/null || fail "work time did not grow: $first then $second"
echo "ok"
