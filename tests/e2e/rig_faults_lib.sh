# ravnlog --rig against a receiver that misbehaves (fake_rig_prog MODE):
# typing echoes as it does without a receiver, the loss is told once,
# nothing of what the receiver sends reaches the screen and the log is
# intact. Sourced by the rig_*_test.sh scripts after tmux_open, with $mode.
[ -x "$BUILD/ravnlog" ] || fail "$BUILD/ravnlog is not built"
[ -x "$BUILD/fake_rig_prog" ] || fail "$BUILD/fake_rig_prog is not built"

fake=
stop_fake() {
  [ -n "$fake" ] && kill "$fake" 2>/dev/null && wait "$fake" 2>/dev/null
  fake=
}
trap 'stop_fake; tmux_close' EXIT

row_matches() { tmux_capture | sed -n "$1p" | grep -qE -- "$2"; }
connections() { cat "$work/connections" 2>/dev/null || echo 0; }
# Until the receiver has been tried a third time (so a retry was given up
# too), failing as soon as the loss is told again.
retried_untold() {
  screen_lacks "RIG LOST" || fail "$mode: the loss was told again"
  [ "$(connections)" -ge 3 ]
}

write_contest
"$BUILD/fake_rig_prog" "$mode" "$work/port" "$work/connections" &
fake=$!
wait_until 10 file_filled "$work/port" || fail "$mode: the fake receiver did not start"
port=$(cat "$work/port")
tmux_start "bash --norc -c 'cd $work && exec $BUILD/ravnlog --rig 127.0.0.1:$port TEST'"
tmux_wait_for "BAND═UTC══CALL" 20 || fail "$mode: the main screen did not come: $(tmux_capture)"
# Typed while the receiver misbehaves: each key echoes.
tmux_send d l 1
wait_until 5 row_matches 6 'DL1 ' || fail "$mode: no echo: $(tmux_capture | sed -n 6p)"
tmux_send a b c
wait_until 5 row_matches 6 'DL1ABC' || fail "$mode: no echo: $(tmux_capture | sed -n 6p)"
tmux_wait_for "RIG LOST" 10 || fail "$mode: the loss was not told: $(tmux_capture | sed -n 1p)"
# Retried every 5 s, told once: the note goes and does not come back.
tmux_wait_gone "RIG LOST" 10 || fail "$mode: the note stayed"
tmux_send Enter Enter 7 Enter
wait_until 10 log_size_is 66 || fail "$mode: entry not written: $(log_size) bytes"
# Retried every 5 s.
wait_until 20 retried_untold || fail "$mode: the receiver was not tried again: $(connections) connections"
screen=$(tmux_capture)
# The band and mode are those of the start; the screen holds only the log.
echo "$screen" | sed -n 6p | grep -qE '^║    20  [0-9]{4} DL1ABC +007  S 1 DL' ||
  fail "$mode: row 1: $(echo "$screen" | sed -n 6p)"
[ "$(dd if="$work/TEST.LOG" bs=1 skip=18 count=3 2>/dev/null)" = "20 " ] || fail "$mode: band in the .LOG"
strange=$(tmux_capture | perl -CS -Mutf8 -ne 'chomp; print "$_\n" if /[^\x20-\x7E═║╔╗╚╝ß]/')
[ -z "$strange" ] || fail "$mode: strange characters on the screen: $strange"
tmux_send M-x
tmux_wait_for "Are you sure" 10 || fail "$mode: no quit dialog: $(tmux_capture)"
tmux_send y
tmux_wait_ended 10 || fail "$mode: the program did not end after Alt-X y"
[ "$(log_size)" = 66 ] || fail "$mode: TEST.LOG after quit: $(log_size) bytes"
stop_fake
echo "ok"
