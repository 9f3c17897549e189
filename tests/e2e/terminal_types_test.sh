#!/usr/bin/env bash
# Odd terminal types and small windows. A TERM without a terminfo entry, or
# none at all, or one whose entry cannot place the cursor (dumb), still
# gives the main screen (a common entry stands in) and a note on standard
# error at the end. An 80 x 24 window is asked to grow to
# 80 x 25 where the terminal takes xterm's window operations (this test
# plays such a terminal: it grows the tmux window when asked), and gets its
# old size back at the end; inside tmux nothing is asked; in either case
# the message says what to do, tmux's advice only inside tmux. A terminal
# without colours underlines a duplicate, and only it.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest
RECORD=$work/written

step() { tmux_wait_for "$1" "${2:-10}" || fail "$CASE: no \"$1\" on the screen: $(tmux_capture)"; }
# start SETUP: ravnlog TEST after the shell commands SETUP, its exit status
# and standard error kept; everything it writes is recorded.
start() {
  rm -f "$work/status" "$work/err" "$RECORD"
  tmux_start "bash --norc -c 'cd $work && sleep 0.3 && $1 $BUILD/ravnlog TEST 2> err; echo \$? > status; sleep 30'"
  tmux -L "$TMUX_SOCKET" pipe-pane -t t -o "cat > $RECORD"
}
quit() {
  tmux_send M-x
  step "Are you sure ?"
  tmux_send y
  wait_until 5 file_filled "$work/status" || fail "$CASE: Alt-X Y did not end the program"
  [ "$(cat "$work/status")" = 0 ] || fail "$CASE: exit status $(cat "$work/status"): $(cat "$work/err")"
}
recorded() { grep -qF -- "$1" "$RECORD"; }

for CASE in "TERM=no-such-terminal" "unset TERM;" "TERM=dumb"; do
  start "$CASE"
  step "STATISTICS"
  screen_has "╔═══BAND═UTC══CALL" || fail "$CASE: the main screen is not drawn in place: $(tmux_capture)"
  quit
  if [ "$CASE" = TERM=dumb ]; then
    expected="^ravnlog: the terminfo entry of TERM=dumb cannot place the cursor; xterm-256color was used"
  else
    expected="^ravnlog: no terminfo entry for TERM=.*; xterm-256color was used"
  fi
  grep -q "$expected" "$work/err" || fail "$CASE: standard error: $(cat "$work/err")"
  tmux_stop
done

# Emacs' shell buffer shows text alone: no terminal type can stand in, and
# the program ends before it sends anything.
CASE="TERM=dumb in Emacs' shell"
start "TERM=dumb INSIDE_EMACS=29.1,comint"
wait_until 5 file_filled "$work/status" || fail "$CASE: the program did not end: $(tmux_capture)"
[ "$(cat "$work/status")" = 1 ] || fail "$CASE: exit status $(cat "$work/status")"
grep -q "^ravnlog: a terminal of TERM=dumb cannot place the cursor" "$work/err" ||
  fail "$CASE: standard error: $(cat "$work/err")"
recorded $'\e' && fail "$CASE: the terminal was sent a sequence"
tmux_stop

CASE="80 x 24 in a terminal that grows"
start "unset TMUX;"
tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 24
wait_until 5 recorded $'\e[8;25;80t' || fail "$CASE: the window was not asked to grow"
tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 25
step "STATISTICS"
quit
recorded $'\e[8;24;80t' || fail "$CASE: the old size was not asked back"
tmux_stop

# Terminals that ignore the request (Debian's xterm, whose allowWindowOps is
# off; VTE): the message says what works there, and a resize still does.
for CASE in xterm vte; do
  if [ $CASE = xterm ]; then
    start "unset TMUX; XTERM_VERSION=XTerm-379"
    hint="Resize the window, or start xterm with -xrm 'XTerm*allowWindowOps: true'"
  else
    start "unset TMUX; VTE_VERSION=7006"
    hint="Resize the window: this terminal does not grow when asked"
  fi
  tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 24
  step "ravnlog needs a terminal of 80 x 25; this one is 80 x 24"
  step "$hint"
  recorded $'\e[8;25;80t' || fail "$CASE: the window was not asked to grow"
  tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 25
  step "STATISTICS"
  quit
  tmux_stop
done

# kitty and GNU screen are no tmux: no advice of tmux there.
for CASE in kitty screen; do
  if [ $CASE = kitty ]; then
    start "unset TMUX; TERM=xterm-kitty KITTY_WINDOW_ID=1"
  else
    start "unset TMUX; TERM=screen STY=1234.pts-0.host"
  fi
  tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 24
  step "ravnlog needs a terminal of 80 x 25; this one is 80 x 24"
  step "Enlarge the window"
  screen_has "tmux" && fail "$CASE: tmux advice: $(tmux_capture)"
  tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 25
  step "STATISTICS"
  quit
  tmux_stop
done

CASE="80 x 24 in tmux"
start ""
tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 24
step "ravnlog needs a terminal of 80 x 25; this one is 80 x 24"
step "Enlarge the window; in tmux turn the status line off: tmux set status off"
recorded $'\e[8;' && fail "$CASE: tmux was asked to resize"
tmux -L "$TMUX_SOCKET" resize-window -t t -x 80 -y 25
step "STATISTICS"
quit
tmux_stop

# underlined ROW TEXT: TEXT on screen row ROW (1-based) comes right after an
# SGR that turns underline on.
underlined() { tmux_capture -e | sed -n "$1p" | grep -qP "\e\[([0-9]+;)*4(;[0-9]+)*m$2"; }
for type in vt100 vt220; do
  CASE="TERM=$type"
  start "TERM=$type"
  step "STATISTICS"
  tmux_send -l dl1abc
  tmux_send Enter Enter
  tmux_send -l 7
  tmux_send Enter
  step "007"
  tmux_send -l dl1abc
  tmux_send Enter
  wait_until 5 underlined 7 DL1ABC || fail "$CASE: the duplicate is not underlined: $(tmux_capture -e | sed -n 7p | cat -v)"
  underlined 6 DL1ABC && fail "$CASE: the call logged first is underlined: $(tmux_capture -e | sed -n 6p | cat -v)"
  quit
  tmux_stop
done
echo "ok"
