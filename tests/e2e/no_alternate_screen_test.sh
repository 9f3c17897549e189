#!/usr/bin/env bash
# Terminals without an alternate screen (the Linux console; GNU screen, whose
# altscreen is off by default, here a tmux pane with its alternate screen
# off): the last frame does not stay above the shell's prompt after Alt-X Y,
# nor the setup form above "Program aborted by user..." after its Esc. The
# vt100 and vt102 entries, without one too, pad their clear ($<50>): the
# padding is the terminal's delay, not text to print.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest

step() { tmux_wait_for "$1" "${2:-10}" || fail "$KIND: no \"$1\" on the screen: $(tmux_capture)"; }
gone() { screen_lacks "$1" || fail "$KIND: \"$1\" stayed on the screen: $(tmux_capture)"; }
start() { # TERM CONTEST [ENVIRONMENT]
  tmux_start "bash --norc -c 'cd $work && sleep 0.3 && $3 $BUILD/ravnlog $2; echo exit=\$?; sleep 30'" "$1"
  [ -n "$3" ] && tmux -L "$TMUX_SOCKET" set -g alternate-screen off >/dev/null
}

for KIND in linux screen vt100 vt102; do
  case $KIND in
  screen) term=screen-256color env="STY=1.pts-0.host" ;;
  *) term=$KIND env="" ;;
  esac
  start "$term" TEST "$env"
  step "STATISTICS"
  tmux_send M-x
  step "Are you sure ?"
  tmux_send y
  step "exit=0"
  gone "STATISTICS"
  gone "Are you sure ?"
  gone '$<'
  tmux_stop

  start "$term" NEW "$env"
  step "C  A  L  L      :"
  tmux_send Escape
  step "exit=0"
  screen_has "Program aborted by user..." || fail "$KIND: no \"Program aborted by user...\": $(tmux_capture)"
  gone "C  A  L  L      :"
  gone '$<'
  tmux_stop
done
echo "ok"
