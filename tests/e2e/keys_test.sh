# ravnlog --keys in a tmux pane: every key the program uses, sent with
# send-keys, must come out as its DOS key code, under two TERM settings
# (the decoder reads the bytes and must not care); afterwards the terminal
# modes are as they were.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"

PROGRAM="$BUILD/ravnlog"
[ -x "$PROGRAM" ] || fail "$PROGRAM is not built"

# tmux key name, then the code ReadKeyCode gives for it.
KEYS=(
  Enter 000D   Tab 0009     BSpace 0008  Escape 001B  C-j 000A  KPEnter 000D
  Up 4800      Down 5000    Left 4B00    Right 4D00
  Home 4700    End 4F00     PgUp 4900    PgDn 5100    IC 5200   DC 5300
  C-Home 7700  C-End 7500   F1 3B00      F10 4400     F11 8500  BTab 0F00
  M-F1 6800    M-F2 6900    M-F3 6A00    M-F4 6B00    M-F8 6F00
  M-1 7800     M-2 7900
  M-w 1100     M-e 1200     M-t 1400     M-i 1700     M-p 1900  M-s 1F00
  M-f 2100     M-h 2300     M-x 2D00     M-b 3000     M-m 3200  M-c 2E00
  a 0061       Z 005A       5 0035       / 002F       Space 0020
  C-c 0003
)

status=0
for term in xterm-256color screen-256color; do
  rm -f "$work"/*
  tmux_start "sh -c 'stty -a > $work/before; $PROGRAM --keys; echo \$? > $work/status; stty -a > $work/after'" "$term"
  tmux_wait_for "Ctrl-C ends" 10 || fail "$term: ravnlog --keys did not start"
  expected=()
  for ((i = 0; i < ${#KEYS[@]}; i += 2)); do
    tmux_send "${KEYS[i]}"
    expected+=("${KEYS[i + 1]}")
    # Longer than the Esc wait, so that no key runs into the next one.
    sleep 0.1
  done
  wait_until 5 file_filled "$work/after" || fail "$term: ravnlog --keys did not end after Ctrl-C"
  mapfile -t got < <(tmux_capture -S - -E - | grep -E '^[0-9A-F]{4}$')
  tmux_stop

  [ "$(cat "$work/status")" = 0 ] || { echo "FAIL: $term: exit status $(cat "$work/status")" >&2; status=1; }
  cmp -s "$work/before" "$work/after" ||
    { echo "FAIL: $term: terminal modes not restored: $(diff "$work/before" "$work/after")" >&2; status=1; }
  if [ "${#got[@]}" -ne "${#expected[@]}" ]; then
    echo "FAIL: $term: ${#got[@]} codes for ${#expected[@]} keys: ${got[*]}" >&2
    status=1
  fi
  for ((i = 0; i < ${#expected[@]}; i++)); do
    if [ "${got[i]:-none}" != "${expected[i]}" ]; then
      echo "FAIL: $term: key ${KEYS[2 * i]} gave ${got[i]:-nothing}, expected ${expected[i]}" >&2
      status=1
    fi
  done
done
[ "$status" = 0 ] && echo "PASS: every key decoded under xterm-256color and screen-256color"
exit "$status"
