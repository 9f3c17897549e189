#!/usr/bin/env bash
# A hang-up or a signal before the main screen ends the program at once and
# writes nothing the setup form has not accepted: the terminal closed at the
# contest-name prompt, in the setup form, in a new contest's help and at
# " GMT OK? ", and SIGTERM, SIGHUP or SIGINT at the prompt or in the form. A terminal whose input ends
# without a hang-up signal (the program in a session of its own) ends it too,
# with everything saved as on a hang-up.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest

step() { tmux_wait_for "$1" "${2:-10}" || fail "$CASE: no \"$1\" on the screen: $(tmux_capture)"; }
# ends_soon PID: the process is gone within two seconds.
ends_soon() {
  wait_until 2 process_gone "$1" && return 0
  local still
  still=$(ps -o pid,stat,wchan:20,cmd -p "$1")
  kill -KILL "$1" 2>/dev/null
  fail "$CASE: the program is still running: $still"
}
start() { # ARGUMENTS: ravnlog in $work as the pane's own process
  tmux_start "bash --norc -c 'cd $work && exec $BUILD/ravnlog $*'"
}
fill_form() {
  step "C  A  L  L      :"
  tmux_send "sp5abc" Enter
  step "3. MIX"
  tmux_send Enter "jan" Enter "krakow" Enter Enter
  step "2. MULTI-OP"
  tmux_send Enter
  step "Ctrl/Enter to accept..."
}
hang_up() { # PID: the terminal goes away
  tmux -L "$TMUX_SOCKET" kill-pane -t t
  ends_soon "$1"
  tmux_stop
}
no_new_files() {
  local extra
  extra=$(cd "$work" && ls | grep -vxF -e ZOVIDA.DAT -e TEST.PAR)
  [ -z "$extra" ] || fail "$CASE: written: $extra"
}

CASE="closed at the contest-name prompt"
start ""
step "Enter file name (max. 8 char) :"
tmux_send "new"
hang_up "$(tmux_pane_pid)"
no_new_files

CASE="closed in the setup form"
start NEW
step "C  A  L  L      :"
tmux_send "sp5abc" Enter
step "3. MIX"
hang_up "$(tmux_pane_pid)"
no_new_files

# With the terminal still there: signal, and where it comes.
for CASE in "TERM setup form" "HUP setup form" "INT prompt" "TERM prompt"; do
  if [ "${CASE#* }" = prompt ]; then
    start ""
    step "Enter file name (max. 8 char) :"
  else
    start NEW
    fill_form
  fi
  pid=$(tmux_pane_pid)
  kill -"${CASE%% *}" "$pid"
  ends_soon "$pid"
  tmux_stop
  no_new_files
done

# After the form's acceptance its .PAR is there, as accepted; no log yet.
for CASE in "closed in the help" "closed at GMT OK?"; do
  rm -f "$work/NEW.PAR"
  start NEW
  fill_form
  tmux_send C-j
  step "C O M M A N D S"
  if [ "$CASE" = "closed at GMT OK?" ]; then
    tmux_send Escape
    step "GMT OK?"
  fi
  hang_up "$(tmux_pane_pid)"
  [ "$(tr -d '\r' < "$work/NEW.PAR" | sed -n 1p)" = SP5ABC ] || fail "$CASE: NEW.PAR is not the accepted one"
  [ ! -e "$work/NEW.LOG" ] || fail "$CASE: NEW.LOG was written"
done
rm -f "$work/NEW.PAR"

# In a session of its own the program gets no SIGHUP when the terminal
# closes; the end of its input alone must end it, saving the log.
CASE="input ended without a hang-up signal"
tmux_start "bash --norc -c 'cd $work && exec setsid -w $BUILD/ravnlog TEST'"
step "STATISTICS"
tmux_send "dl1abc" Enter Enter "7" Enter
wait_until 5 file_filled "$work/TEST.LOG" || fail "$CASE: the entry was not written"
pid=$(pgrep -P "$(tmux_pane_pid)" -x ravnlog) || fail "$CASE: no program under setsid"
sleep 0.3 # some ticks of work time to be saved
hang_up "$pid"
[ "$(tr -d '\r' < "$work/TEST.PAR" | sed -n 7p)" -gt 0 ] || fail "$CASE: the work time was not saved"
[ "$(wc -c < "$work/TEST.LOG")" -eq 66 ] || fail "$CASE: TEST.LOG is not one entry"
echo "ok"
