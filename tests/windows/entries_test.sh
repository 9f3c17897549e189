#!/usr/bin/env bash
# One contest under Wine: entries typed key by key reach TEST.LOG whole and
# in order the moment each is completed, are scored (points, multipliers,
# the score), a dupe brings no multiplier (its light red is screen_test's), and Alt-X saves the .PAR
# and the .LOG and ends with exit code 0, the lock file gone.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
write_contest
exe_start

records() { [ -f "$work/TEST.LOG" ] && [ "$(wc -c < "$work/TEST.LOG")" -eq $((66 * $1)) ]; }

tmux_send M-F4 "dl1abc" Enter Enter "7" Enter
wait_until 10 records 1 || fail "the first entry did not reach TEST.LOG: $(tmux_capture)"
tmux_send "sp5aa" Enter "ok1xyz" Enter "k" Enter
wait_until 5 records 2 || fail "the second entry did not reach TEST.LOG: $(tmux_capture)"
tmux_send "w1aw" Enter "dl1abc" Enter "123" Enter
wait_until 5 records 3 || fail "the third entry did not reach TEST.LOG: $(tmux_capture)"
# DL1ABC again on the same band: a dupe, its points and no multiplier.
tmux_send "dl1abc" Enter Enter "9" Enter
wait_until 5 records 4 || fail "the dupe did not reach TEST.LOG: $(tmux_capture)"
[ -e "$work/TEST.LCK" ] || fail "no lock file while the contest is open"

[ "$(log_calls | tr '\n' ' ')" = "DL1ABC SP5AA W1AW DL1ABC " ] || fail "the calls of TEST.LOG: $(log_calls | tr '\n' ' ')"
wait_until 5 screen_has "SCORE          24" || fail "the score is not 24 (3 multipliers x 8 points): $(tmux_capture)"
screen=$(tmux_capture)
for text in "20  $(date -u +%H)" "DL1ABC                        007  C 1 DL" "SP5AA          OK1XYZ         K    C 3 K" \
            "W1AW           DL1ABC         123  C 3 K" "DL1ABC                        009  C 1        ║" \
            "20    4   3    8" "SSB=0     CW=4"; do
  grep -qF -- "$text" <<<"$screen" || fail "no \"$text\" on the screen: $screen"
done
# Each record carries its points (byte 64) and the mode letter C.
points=$(for k in 0 1 2 3; do od -An -tu1 -j $((k * 66 + 65)) -N1 "$work/TEST.LOG"; done | tr -d ' \n')
[ "$points" = 1331 ] || fail "the points of the records: $points, not 1 3 3 1"

par_before=$(cat "$work/TEST.PAR")
sleep 1
tmux_send M-x
tmux_wait_for "Are you sure" 5 || fail "no quit dialog: $(tmux_capture)"
tmux_send y
[ "$(tmux_exit_status)" = 0 ] || fail "the quit did not end with 0: $(tmux_capture)"
records 4 || fail "TEST.LOG after the quit is not the four entries: $(wc -c < "$work/TEST.LOG") bytes"
[ "$(log_calls | tr '\n' ' ')" = "DL1ABC SP5AA W1AW DL1ABC " ] || fail "TEST.LOG after the quit: $(log_calls | tr '\n' ' ')"
[ "$(head -n 1 "$work/TEST.PAR")" = $'SP9XYZ\r' ] || fail "TEST.PAR after the quit: $(cat -A "$work/TEST.PAR")"
[ "$(wc -l < "$work/TEST.PAR")" = 8 ] || fail "TEST.PAR is not 8 lines: $(cat -A "$work/TEST.PAR")"
[ "$(cat "$work/TEST.PAR")" != "$par_before" ] || fail "the quit did not write the work time into TEST.PAR"
[ ! -e "$work/TEST.LCK" ] || fail "the lock file was left after the quit"
ls "$work" | grep -q '\.new$' && fail "a .new file was left: $(ls "$work")"
echo "ok"
