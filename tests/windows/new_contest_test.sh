#!/usr/bin/env bash
# Under Wine a contest named at the chooser's prompt: the setup form (Ctrl-J
# accepts it), the help, the clock check, one entry and the quit; the .PAR
# holds the station as typed, the files the name as typed.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
write_contest
rm -f "$work/TEST.PAR"
step() { tmux_wait_for "$1" "${2:-10}" || fail "no \"$1\" on the screen: $(tmux_capture)"; }

wine_start
step "Enter file name (max. 8 char) :" 30
tmux_send "winter" Enter
step "C  A  L  L      :"
tmux_send "sp5abc" Enter
step "3. MIX"
tmux_send "3" Enter
tmux_send "jan kowalski" Enter "krakow" Enter Enter
setup_to_log
tmux_send "dl1abc" Enter Enter "7" Enter
wait_until 5 file_filled "$work/winter.LOG" || fail "the entry was not written: $(tmux_capture)"
tmux_send M-x
step "Are you sure"
tmux_send y
[ "$(tmux_exit_status)" = 0 ] || fail "the quit did not end with 0: $(tmux_capture)"
par=$(tr -d '\r' < "$work/winter.PAR" | head -n 6 | tr '\n' '|')
[ "$par" = "SP5ABC|MIX|JAN KOWALSKI|KRAKOW||SINGLE-OP|" ] || fail "winter.PAR: $(cat -A "$work/winter.PAR")"
[ "$(wc -c < "$work/winter.LOG")" = 66 ] || fail "winter.LOG is not the one entry"
echo "ok"
