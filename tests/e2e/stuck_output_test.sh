#!/usr/bin/env bash
# A terminal that stops reading (a stalled ssh link, a frozen window; here
# the tmux server stopped): the program's output backs up, and still
# SIGTERM, SIGHUP and SIGINT end it in order, saving, while nothing of the
# output is read.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest

step() { tmux_wait_for "$1" "${2:-10}" || fail "$SIGNAL: no \"$1\" on the screen: $(tmux_capture)"; }
par_line() { tr -d '\r' < "$work/TEST.PAR" | sed -n "${1}p"; }
server=""
# The bytes the program has handed to write() so far.
written() { sed -n 's/^wchar: //p' "/proc/$pid/io"; }
written_past() { [ "$(written)" -gt "$1" ] 2>/dev/null; }
resume_server() { [ -n "$server" ] && kill -CONT "$server" 2>/dev/null; server=""; }
trap 'resume_server; tmux_close' EXIT

entries=0
worked=0
for SIGNAL in TERM HUP INT; do
  ravnlog_start
  pid=$(tmux_pane_pid)
  tmux_send "dl${entries}abc" Enter Enter "7" Enter
  entries=$((entries + 1))
  step "DL$((entries - 1))ABC"
  # Work time to save: a second of ticks.
  wait_run_time 1
  server=$(tmux -L "$TMUX_SOCKET" display-message -p '#{pid}')
  kill -STOP "$server"
  # Every resize repaints the whole screen, some 5 KB: resized until a
  # repaint no longer gets out, the terminal's buffers full.
  stuck=no
  for _ in $(seq 60); do
    before=$(written)
    kill -WINCH "$pid"
    wait_until 1 written_past "$before" || { stuck=yes; break; }
  done
  [ "$stuck" = yes ] || fail "$SIGNAL: the output never backed up: $(written) bytes written"
  kill "-$SIGNAL" "$pid"
  wait_until 5 process_gone "$pid" ||
    fail "$SIGNAL: the program did not end while its output was stuck: $(ps -o pid,stat,wchan:20,cmd -p "$pid")"
  [ "$(wc -c < "$work/TEST.LOG")" -eq $((66 * entries)) ] ||
    fail "$SIGNAL: TEST.LOG is not $entries entries: $(wc -c < "$work/TEST.LOG")"
  [ "$(par_line 7)" -gt "$worked" ] 2>/dev/null || fail "$SIGNAL: work time not saved: $(par_line 7)"
  worked=$(par_line 7)
  resume_server
  tmux_stop
done
echo "ok"
