#!/usr/bin/env bash
# The keypad's Enter is Enter under the TERMs a tmux pane is given: it moves on
# from a call field and completes an entry, and in the setup form it goes on
# to the next field (it was LF there, the key that accepts the form).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"

step() { tmux_wait_for "$1" "${2:-10}" || fail "$term: no \"$1\" on the screen: $(tmux_capture)"; }

for term in tmux-256color screen-256color xterm-256color rxvt-unicode-256color; do
  rm -f "$work"/*
  write_contest
  tmux_start "bash --norc -c 'cd $work && exec $BUILD/ravnlog TEST'" "$term"
  step "STATISTICS"
  tmux_send "dl1abc" KPEnter "sp9xx" KPEnter "7" KPEnter
  wait_until 5 file_filled "$work/TEST.LOG" || fail "$term: keypad Enter did not complete the entry: $(tmux_capture)"
  grep -q "DL1ABC" "$work/TEST.LOG" && grep -q "SP9XX" "$work/TEST.LOG" && ! grep -q "DL1ABCSP9XX" "$work/TEST.LOG" ||
    fail "$term: the entry's calls: $(tr -c 'A-Z0-9' ' ' < "$work/TEST.LOG")"
  tmux_stop

  tmux_start "bash --norc -c 'cd $work && exec $BUILD/ravnlog NEW'" "$term"
  step "C  A  L  L      :"
  tmux_send "sp5abc" KPEnter
  step "3. MIX"
  [ ! -e "$work/NEW.PAR" ] || fail "$term: keypad Enter accepted the setup form"
  tmux_stop
done
echo "ok"
