#!/usr/bin/env bash
# ravnlog.exe --rig under Wine, over Winsock, against Hamlib's dummy
# receiver (rigctld -m 1): the band and mode set with rigctl reach the new
# entry's row and the logged entry.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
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
rig_set() { rigctl -m 2 -r "127.0.0.1:$port" "$@" >/dev/null 2>&1; }
rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
rigd=$!
trap 'kill "$rigd" 2>/dev/null; wait "$rigd" 2>/dev/null; tmux_close' EXIT
wait_until 10 rig_set f || fail "rigctld did not come up on port $port"
rig_set F 7025000 && rig_set M CW 500 || fail "rigctl could not set the dummy"

wine_start --rig "127.0.0.1:$port" TEST
tmux_wait_for "BAND═UTC══CALL" 30 || fail "the main screen did not come: $(tmux_capture)"
wait_until 10 screen_has "║    40                                          C 0" ||
  fail "40 m CW did not reach the entry's row: $(tmux_capture | sed -n 6p)"
rig_set F 21200000 && rig_set M USB 2400 || fail "rigctl could not retune the dummy"
wait_until 10 screen_has "║    15                                          S 0" ||
  fail "15 m SSB did not reach the entry's row: $(tmux_capture | sed -n 6p)"
tmux_send "dl1abc" Enter Enter "7" Enter
wait_until 10 file_filled "$work/TEST.LOG" || fail "the entry was not written: $(tmux_capture)"
band=$(dd if="$work/TEST.LOG" bs=1 skip=18 count=3 2>/dev/null)
mode=$(dd if="$work/TEST.LOG" bs=1 skip=58 count=1 2>/dev/null)
[ "$band$mode" = "15 S" ] || fail "the entry was logged on '$band' '$mode', not 15 m SSB"
echo "ok"
