#!/usr/bin/env bash
# Under Wine in tmux the first screen comes back at the end. Wine's
# terminal does not redraw the screen buffer made current again, so the
# program writes the first screen's cells and cursor again: started from
# Wine's cmd, its lines are back and the next prompt follows them; started
# from a Linux shell (whose screen Wine cleared at the start), nothing of
# the program's screen is left under the shell's next line.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
write_contest

left_behind() { tmux_capture | grep -E "Are you sure|BAND═UTC|STATISTICS|Z U - D A"; }
quit() {
  tmux_send M-x
  tmux_wait_for "Are you sure" 5 || fail "no quit dialog: $(tmux_capture)"
  tmux_send y
}

tmux_start "bash --norc -c 'cd $work && $WINE cmd; sleep 60'"
tmux_wait_for ">" 30 || fail "Wine's cmd did not start: $(tmux_capture)"
tmux_send "echo FIRST SCREEN" Enter
tmux_wait_for "FIRST SCREEN" 10 || fail "cmd did not echo: $(tmux_capture)"
first=$(tmux_capture)
tmux_send "Z:$(tr / '\\' <<<"$BUILD")\\ravnlog.exe TEST" Enter
tmux_wait_for "BAND═UTC══CALL" 30 || fail "the main screen did not come: $(tmux_capture)"
quit
tmux_wait_gone "BAND═UTC══CALL" 10 || fail "the program's screen stayed after the quit: $(tmux_capture)"
tmux_send "echo NEXT" Enter
tmux_wait_for "NEXT" 10 || fail "cmd did not come back: $(tmux_capture)"
[ -z "$(left_behind)" ] || fail "the program's screen was left behind: $(tmux_capture)"
# The first screen's lines (the last one cmd's prompt, now with the
# command), and cmd's next prompt and answer right under them.
mapfile -t before < <(sed '/^$/d' <<<"$first")
mapfile -t after < <(tmux_capture | sed '/^$/d')
n=${#before[@]}
for ((i = 0; i < n - 1; i++)); do
  [ "${after[i]}" = "${before[i]}" ] || fail "line $i of the first screen did not come back: $(tmux_capture)"
done
[[ ${after[n - 1]} == "${before[n - 1]}"*'ravnlog.exe TEST' ]] || fail "the command's line did not come back: $(tmux_capture)"
[[ ${after[n]:-} == *'>echo NEXT' && ${after[n + 1]:-} == NEXT ]] ||
  fail "cmd's next prompt is not under the first screen: $(tmux_capture)"
tmux_stop

wine_start TEST
tmux_wait_for "BAND═UTC══CALL" 30 || fail "the main screen did not come: $(tmux_capture)"
quit
wait_until 10 file_filled "$work/exit.status" || fail "the program did not end: $(tmux_capture)"
[ -z "$(left_behind)" ] || fail "the program's screen was left behind in the shell: $(tmux_capture)"
echo "ok"
