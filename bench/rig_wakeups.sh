#!/usr/bin/env bash
# Idle wake-ups per second of the logger waiting for a key, without a
# receiver and with Hamlib's dummy receiver connected (rigctld -m 1): the
# waits (poll) that strace sees in SECONDS of idling in a tmux pane.
#   bash bench/rig_wakeups.sh BUILD [SECONDS]
set -u
BUILD=$(cd "${1:-build}" && pwd)
SECONDS_IDLE=${2:-10}
. "$(dirname "$0")/../tests/e2e/tmux_lib.sh"
for tool in tmux strace rigctld; do
  command -v $tool >/dev/null || { echo "rig_wakeups: $tool is missing, skipped"; exit 0; }
done
work=$(mktemp -d)
rigd=
trap 'tmux_stop; [ -n "$rigd" ] && kill "$rigd" 2>/dev/null; rm -rf "$work"' EXIT
write_contest

port=
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 40000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
rigd=$!
wait_until 10 rigctl -m 2 -r "127.0.0.1:$port" f >/dev/null 2>&1 || fail "rigctld did not start"

# idle_waits ARGUMENTS...: waits per second while the program idles.
idle_waits() {
  rm -f "$work/trace"
  tmux_start "bash --norc -c 'cd $work && exec strace -qq -e trace=poll,ppoll,select,pselect6 -o $work/trace $BUILD/ravnlog $* TEST'"
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "the main screen did not come"
  sleep 2 # the start-up and the first connection are no idling
  local before after
  before=$(wc -l < "$work/trace")
  sleep "$SECONDS_IDLE"
  after=$(wc -l < "$work/trace")
  tmux_stop
  awk -v n=$((after - before)) -v s="$SECONDS_IDLE" 'BEGIN { printf "%.1f", n / s }'
}

without=$(idle_waits)
with=$(idle_waits --rig "127.0.0.1:$port")
echo "idle wake-ups per second: $without without a receiver, $with with rigctld -m 1 connected"
