#!/usr/bin/env bash
# Under Wine: while ravnlog.exe has TEST open, a second one, an export and a
# repair are refused before they write anything; killed in the middle of
# logging it loses no completed entry, and the lock goes with it.
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
write_contest

# second ARGS...: a second ravnlog.exe in $work, without a console; its
# exit code, and what it said on standard error in $err.
second() {
  (cd "$work" && $WINE "$BUILD/ravnlog.exe" "$@" < /dev/null > "$work/out.txt" 2> "$work/err.txt")
  code=$?
  err=$(tr -d '\r' < "$work/err.txt")
}

refused() { # WHAT ARGS...
  local what=$1
  shift
  second "$@"
  [ "$code" = 2 ] || fail "$what: exit code $code, not 2 ($err)"
  [ "$err" = "ravnlog: the contest TEST is open elsewhere; close it there first" ] || fail "$what: said: $err"
}

records() { [ -f "$work/TEST.LOG" ] && [ "$(wc -c < "$work/TEST.LOG")" -eq $((66 * $1)) ]; }

exe_start
tmux_send "aa1aa" Enter Enter "1" Enter
wait_until 10 records 1 || fail "the first entry was not written: $(tmux_capture)"
cp "$work/TEST.LOG" "$work/before.LOG"
cp "$work/TEST.PAR" "$work/before.PAR"
refused "a second logger" TEST
refused "a second logger, small letters" test
refused "an export" --export cabrillo TEST
refused "a repair" --repair TEST
[ ! -e "$work/TEST.CBR" ] || fail "the refused export wrote TEST.CBR"
cmp -s "$work/TEST.LOG" "$work/before.LOG" || fail "TEST.LOG changed"
cmp -s "$work/TEST.PAR" "$work/before.PAR" || fail "TEST.PAR changed"

# More entries, the last one half typed, and the kill.
tmux_send "bb2bb" Enter Enter "2" Enter
wait_until 5 records 2 || fail "the second entry was not written"
tmux_send "cc3cc" Enter Enter "3" Enter
wait_until 5 records 3 || fail "the third entry was not written"
tmux_send "dd4d"
sleep 0.5
pid=$(exe_pid)
[ -n "$pid" ] || fail "no process of ravnlog.exe"
kill -KILL "$pid"
wait_until 10 process_gone "$pid" || fail "ravnlog.exe did not die"
tmux_stop
records 3 || fail "the kill lost entries: TEST.LOG has $(wc -c < "$work/TEST.LOG") bytes"
[ "$(log_calls | tr '\n' ' ')" = "AA1AA BB2BB CC3CC " ] || fail "TEST.LOG after the kill: $(log_calls | tr '\n' ' ')"

# The lock went with the killed process: the next run opens the contest,
# shows the three entries and ends in order.
second --export adif TEST
[ "$code" = 0 ] || fail "export after the kill: exit code $code ($err)"
grep -q 'CC3CC' "$work/TEST.ADI" || fail "the export after the kill lacks an entry: $(cat "$work/TEST.ADI")"
exe_start
for call in AA1AA BB2BB CC3CC; do screen_has "$call" || fail "$call is not shown after the kill: $(tmux_capture)"; done
tmux_send M-x
tmux_wait_for "Are you sure" 5 || fail "no quit dialog: $(tmux_capture)"
tmux_send y
[ "$(tmux_exit_status)" = 0 ] || fail "the run after the kill did not end with 0"
records 3 || fail "TEST.LOG is not the three entries after the quit"
[ ! -e "$work/TEST.LCK" ] || fail "the lock file was left after the quit"
echo "ok"
