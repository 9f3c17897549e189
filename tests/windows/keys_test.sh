#!/usr/bin/env bash
# Under Wine every key of the field editors' table reaches the program as
# the PC's keyboard gives it (ravnlog.exe --keys prints each code as
# ReadKeyCode returns it: a character, or the scan code times 256), and
# in the log the extended keys act: band and mode, wipe, moves and edits.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"

# KEY (as tmux names it, or home/end) and the code the program must read.
keys=(
  Enter 000D  Tab 0009  Space 0020  BSpace 0008  Escape 001B  C-j 000A  a 0061  7 0037  / 002F
  DC 5300  Left 4B00  Right 4D00  home 4700  end 4F00  Up 4800  Down 5000  PPage 4900  NPage 5100
  C-Home 7700  C-End 7500  F11 8500
  M-i 1700  M-b 3000  M-e 1200  M-1 7800  M-s 1F00  M-h 2300  M-t 1400  M-f 2100  M-p 1900  M-x 2D00  M-c 2E00
  M-w 1100  M-m 3200  M-F1 6800  M-F2 6900  M-F3 6A00  M-F4 6B00  M-F8 6F00
)
wine_start --keys
tmux_wait_for "Ctrl-C ends" 30 || fail "no --keys prompt: $(tmux_capture)"
expected=()
for ((i = 0; i < ${#keys[@]}; i += 2)); do
  case ${keys[i]} in
  home) send_home ;;
  end) send_end ;;
  *) tmux_send "${keys[i]}" ;;
  esac
  expected+=("${keys[i + 1]}")
  sleep 0.05
done
want=$(printf '%s\n' "${expected[@]}")
got_codes() { tmux_capture -S -100 | tr -d '\r' | grep -E '^[0-9A-F]{4}$'; }
complete() { [ "$(got_codes | wc -l)" -ge ${#expected[@]} ]; }
wait_until 10 complete || true
got=$(got_codes)
if [ "$got" != "$want" ]; then
  fail "the codes read: $(diff <(echo "$want") <(echo "$got") | tr '\n' ' ') (< expected, > read)"
fi
tmux_stop

# In the log: Alt-F1/Alt-F2 step the band, Alt-F3/Alt-F4 and Alt-C set the mode,
# Home, Right and Alt-I (overwrite, then insert) edit inside the call,
# Alt-W, Alt-F8 and F11 wipe, Up goes to the entry
# above and Ctrl-End back to the end.
write_contest
exe_start
tmux_send M-F1
wait_until 5 screen_has "║    15 " || fail "Alt-F1 did not move to 15 m: $(tmux_capture | sed -n 6p)"
tmux_send M-F2 M-F2
wait_until 5 screen_has "║    40 " || fail "Alt-F2 did not move down to 40 m: $(tmux_capture | sed -n 6p)"
tmux_send M-F3
wait_until 5 screen_has "S 0        ║" || fail "Alt-F3 did not set SSB: $(tmux_capture | sed -n 6p)"
tmux_send M-F4
wait_until 5 screen_has "C 0        ║" || fail "Alt-F4 did not set CW: $(tmux_capture | sed -n 6p)"
tmux_send M-F3
wait_until 5 screen_has "S 0        ║" || fail "Alt-F3 did not set SSB again: $(tmux_capture | sed -n 6p)"
tmux_send M-c
wait_until 5 screen_has "C 0        ║" || fail "Alt-C did not set CW: $(tmux_capture | sed -n 6p)"
tmux_send "l1abc"
send_home
tmux_send "d" Right "x" M-i
send_home
tmux_send "s" Enter Enter "7" Enter
wait_until 5 file_filled "$work/TEST.LOG" || fail "the entry was not written: $(tmux_capture)"
[ "$(log_calls)" = SD1XBC ] || fail "Home, Right and Alt-I did not edit the call L1ABC to SD1XBC: $(log_calls)"
tmux_send "g3xyz" M-w
wait_until 5 screen_lacks "G3XYZ" || fail "Alt-W did not wipe the entry being typed: $(tmux_capture | sed -n 7p)"
tmux_send "g3xyz" M-F8
wait_until 5 screen_lacks "G3XYZ" || fail "Alt-F8 did not wipe: $(tmux_capture | sed -n 7p)"
tmux_send "g3xyz" F11
wait_until 5 screen_lacks "G3XYZ" || fail "F11 did not wipe: $(tmux_capture | sed -n 7p)"
tmux_send Up "5" Enter
wait_until 5 screen_has "SD1XBC5" || fail "Up did not reach the logged entry: $(tmux_capture | sed -n 6,7p)"
# The running scroll drops the key that stops it, and any typed while it
# runs: the next key waits for the cursor on the new entry (row 6).
tmux_send C-End
wait_until 5 cursor_on_row 6 || fail "Ctrl-End did not reach the new entry: $(tmux_capture | sed -n 6,7p)"
tmux_send M-h
tmux_wait_for "C O M M A N D S" 5 || fail "Alt-H showed no help: $(tmux_capture)"
tmux_send Escape
tmux_wait_gone "C O M M A N D S" 5 || fail "Esc did not close the help"
echo "ok"
