# How soon a change at the receiver reaches the screen: a fake receiver
# (fake_rig_prog follow) moves from 40 m to 20 m in its answer to one
# question, and the new band shows long before the next of the program's
# wake-ups, half a second later: the answer is read as it comes, not at the
# wake-up after the question. Sourced after tmux_open by a script that
# defines start_logger PORT and sets $fake_prog.
fake=
trap '[ -n "$fake" ] && kill "$fake" 2>/dev/null; tmux_close' EXIT
write_contest
"$fake_prog" follow "$work/port" "$work/connections" &
fake=$!
wait_until 10 file_filled "$work/port" || fail "the fake receiver did not start"
row_matches() { tmux_capture | sed -n "$1p" | grep -qE -- "$2"; }

start_logger "$(cat "$work/port")"
tmux_wait_for "BAND═UTC══CALL" 30 || fail "the main screen did not come: $(tmux_capture)"
wait_until 10 row_matches 6 '^║    40 +C 0' || fail "the new entry is not on 40 m CW: $(tmux_capture | sed -n 6p)"
wait_until 20 file_filled "$work/port.moved" || fail "the receiver was not asked often enough"
# The screen looked at as fast as tmux shows it; the time before the look
# that finds 20 m bounds when it was drawn.
seen=
for _ in $(seq 1000); do
  seen=$(date +%s%N)
  row_matches 6 '^║    20 +C 0' && break
  seen=
done
[ -n "$seen" ] || fail "20 m never showed: $(tmux_capture | sed -n 6p)"
delay=$(((seen - $(cat "$work/port.moved")) / 1000000))
# The next wake-up comes 0.5 s after the question: a generous bound below it.
[ "$delay" -lt 400 ] || fail "20 m showed $delay ms after the receiver's answer"
echo "ok ($delay ms)"
