#!/usr/bin/env bash
# The running scroll through a 3000-entry log goes at a pace a person can
# stop: Ctrl-Home from the end, a key a second later, and the run has
# stopped far from entry 1, stays there, and the key is not typed.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest

# A .LOG of 3000 entries DL1AA..., 20 m CW (66 bytes each).
perl -e 'for $i (1..3000) { $c = "DL${i}AA"; print pack("C A4 C A6 C A4 C A3 C A14 C A14 C A5 C A1 C A5 C",
  4, sprintf("%4d", $i), 6, "010624", 4, "1200", 3, "20 ", length($c), $c, 0, "", 3, "001", 1, "C", 0, "", 1) }' \
  > "$work/TEST.LOG"

# The number of the first call in the log window.
first_entry() { tmux_capture | grep -o "DL[0-9]*AA" | head -1 | tr -dc 0-9; }
last_entry_shown() { tmux_capture | grep -q "DL3000AA"; }

ravnlog_start
wait_until 10 last_entry_shown || fail "the end of the log is not shown: $(tmux_capture)"
tmux_send C-Home
sleep 1
tmux_send x
# A loaded machine takes its time over the key: the scroll has stopped once
# the window holds still (running, it steps every 33 ms or less).
calls_shown() { tmux_capture | grep -o "DL[0-9]*AA" | tr '\n' ' '; }
window_still() {
  local shown
  shown=$(calls_shown)
  sleep 0.3
  [ -n "$shown" ] && [ "$(calls_shown)" = "$shown" ]
}
wait_until 5 window_still || fail "the scroll did not stop at the key: $(tmux_capture)"
stopped=$(first_entry)
[ -n "$stopped" ] || fail "no entry in the log window: $(tmux_capture)"
[ "$stopped" -gt 2000 ] || fail "one second of the scroll went back to entry $stopped"
before=$(calls_shown)
sleep 0.5
[ "$(calls_shown)" = "$before" ] || fail "the scroll went on after the key: $(tmux_capture)"
tmux_capture | grep -q "XL[0-9]" && fail "the key that stopped the scroll was typed: $(tmux_capture)"
echo "ok"
