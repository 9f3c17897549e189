#!/usr/bin/env bash
# ravnlog --rig against Hamlib's own dummy receiver (rigctld -m 1) on a free
# port: the band and mode set with rigctl reach the statistics highlight and
# the new entry's row, and logged entries carry them in the .LOG; the loss
# of rigctld and its return are told on the clock's row, and the log goes on.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
[ -x "$BUILD/ravnlog" ] || fail "$BUILD/ravnlog is not built"
command -v rigctld >/dev/null && command -v rigctl >/dev/null ||
  fail "rigctld and rigctl are missing: tools/install-deps.sh --test (libhamlib-utils)"
write_contest

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 40000))
  if port_free "$candidate"; then port=$candidate; break; fi
done
[ -n "$port" ] || fail "no free port"

rigd=
start_rigctld() {
  rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
  rigd=$!
  wait_until 10 rig_set f || fail "rigctld did not come up on port $port"
}
stop_rigctld() {
  [ -n "$rigd" ] && kill "$rigd" 2>/dev/null && wait "$rigd" 2>/dev/null
  rigd=
}
trap 'stop_rigctld; tmux_close' EXIT
rig_set() { rigctl -m 2 -r "127.0.0.1:$port" "$@" >/dev/null 2>&1; }

log_size() { if [ -f "$work/TEST.LOG" ]; then stat -c %s "$work/TEST.LOG"; else echo 0; fi; }
log_size_is() { [ "$(log_size)" = "$1" ]; }
# field RECORD OFFSET LENGTH: bytes of the .LOG (band at 18, mode at 58).
field() { dd if="$work/TEST.LOG" bs=1 skip=$((66 * ($1 - 1) + $2)) count="$3" 2>/dev/null; }
row_matches() { tmux_capture | sed -n "$1p" | grep -qE -- "$2"; }
# The statistics row of band b (1..6) is screen row b + 6; 43 is brown.
highlighted() {
  local cells
  cells=$(tmux_cells)
  [ "$(grep -E "^$(($1 + 5)) 63 " <<<"$cells" | cut -d' ' -f4)" = 43 ] || return 1
  for b in 1 2 3 4 5 6; do
    [ "$b" = "$1" ] && continue
    [ "$(grep -E "^$((b + 5)) 63 " <<<"$cells" | cut -d' ' -f4)" = 43 ] && return 1
  done
  return 0
}
log_entry() { # CALL SERIAL ENTRIES-AFTER
  tmux_send "$1" Enter
  tmux_send Enter
  tmux_send "$2" Enter
  wait_until 10 log_size_is $((66 * $3)) || fail "entry $1 not written: $(log_size) bytes"
}

start_rigctld
rig_set F 7025000 && rig_set M CW 500 || fail "rigctl could not set the dummy"

# The option wins over the environment, which names a port nobody serves.
tmux_start "bash --norc -c 'cd $work && RAVNLOG_RIG=127.0.0.1:1 exec $BUILD/ravnlog --rig 127.0.0.1:$port TEST'"
tmux_wait_for "BAND═UTC══CALL" 20 || fail "the main screen did not come: $(tmux_capture)"
tmux_wait_for "RIG OK" 10 || fail "no note of the receiver: $(tmux_capture | sed -n 1p)"
wait_until 10 row_matches 6 '^║    40 +C 0' || fail "new entry not on 40 m CW: $(tmux_capture | sed -n 6p)"
wait_until 5 highlighted 3 || fail "40 m not highlighted in the statistics"
log_entry dl1abc 7 1
[ "$(field 1 18 3)" = "40 " ] && [ "$(field 1 58 1)" = C ] ||
  fail "entry 1 stored as '$(field 1 18 3)' '$(field 1 58 1)'"

rig_set F 14025000 && rig_set M USB 2400 || fail "rigctl could not set the dummy"
wait_until 10 row_matches 7 '^║    20 +S 0' || fail "new entry not on 20 m SSB: $(tmux_capture | sed -n 7p)"
wait_until 5 highlighted 4 || fail "20 m not highlighted in the statistics"
# The keys still work and win until the receiver next changes.
tmux_send M-F2
wait_until 5 highlighted 3 || fail "Alt-F2 did not move the band"
rig_set F 21025000
wait_until 5 highlighted 5 || fail "the receiver's 15 m did not win over the key"
log_entry g3abc 12 2
[ "$(field 2 18 3)" = "15 " ] && [ "$(field 2 58 1)" = S ] ||
  fail "entry 2 stored as '$(field 2 18 3)' '$(field 2 58 1)'"
[ "$(field 1 18 3)" = "40 " ] || fail "entry 1 changed"

stop_rigctld
tmux_wait_for "RIG LOST" 10 || fail "the loss of rigctld was not told: $(tmux_capture | sed -n 1p)"
log_entry ok1abc 3 3
[ "$(field 3 18 3)" = "15 " ] || fail "entry 3 stored on '$(field 3 18 3)'"
start_rigctld
tmux_wait_for "RIG OK" 15 || fail "the return of rigctld was not told: $(tmux_capture | sed -n 1p)"
# The dummy starts again on its own frequency (145 MHz, FM): nothing changes.
sleep 1
wait_until 5 highlighted 5 || fail "a receiver outside the bands moved the band"

tmux_send M-x
tmux_wait_for "Are you sure" 10 || fail "no quit dialog: $(tmux_capture)"
tmux_send y
tmux_wait_ended 10 || fail "the program did not end after Alt-X y"
[ "$(log_size)" = 198 ] || fail "TEST.LOG after quit: $(log_size) bytes"
echo "ok"
