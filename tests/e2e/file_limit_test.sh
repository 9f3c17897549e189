#!/usr/bin/env bash
# A file-size limit and a full disk, through the real binary: a write that
# does not fit leaves every file whole (the .LOG exactly as it was, no
# NAME.new), the run-time error 101 is reported on the normal screen with
# the terminal as before; a .LOG torn all the same is refused at the start
# with the way out, and `ravnlog --repair` takes it. An edit of an old entry
# needs no room, and goes through on the full disk.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"

# Every path this script changes or mounts on is inside $work.
inside_work() { case "$1" in "$work"/*) ;; *) fail "refusing to touch $1 outside $work" ;; esac; }

# records N: a .LOG of N entries DL1AA..., 20 m CW (66 bytes each).
records() {
  perl -e 'for $i (1..$ARGV[0]) { $c = "DL${i}AA"; print pack("C A4 C A6 C A4 C A3 C A14 C A14 C A5 C A1 C A5 C",
    4, sprintf("%4d", $i), 6, "010624", 4, "1200", 3, "20 ", length($c), $c, 0, "", 3, "001", 1, "C", 0, "", 1) }' "$1"
}

# run_limited LIMIT-SETUP KEYS...: the logger on TEST in a shell whose
# limits LIMIT-SETUP sets; waits for it to end. Its exit code is in
# $work/exit.txt, the terminal settings before and after in *.stty.
run_limited() {
  local setup=$1
  shift
  cat > "$work/run.sh" <<EOS
cd "$work"
stty -g > before.stty
( $setup; exec "$BUILD/ravnlog" TEST ); echo "exit=\$?" > exit.txt
stty -g > after.stty
cat exit.txt
echo done-marker
EOS
  tmux_start "bash --norc -i"
  tmux_send "bash $work/run.sh" Enter
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "$CASE: the main screen did not come: $(tmux_capture)"
  tmux_send "$@"
  tmux_wait_for "done-marker" 20 || fail "$CASE: the program did not end: $(tmux_capture)"
  screen=$(tmux_capture)
  tmux_stop
  cmp -s "$work/before.stty" "$work/after.stty" || fail "$CASE: the terminal settings changed"
}

expect_report() { # TEXT EXIT
  grep -qF "$1" <<<"$screen" || fail "$CASE: no report \"$1\": $screen"
  grep -qx "exit=$2" "$work/exit.txt" || fail "$CASE: exit code not $2: $(cat "$work/exit.txt")"
  ! grep -q "BAND═UTC" <<<"$screen" || fail "$CASE: the full screen was left on: $screen"
}

no_temporary_copy() { ! ls "$work" | grep -q '\.new$' || fail "$CASE: left behind: $(ls "$work" | grep '\.new$')"; }

write_contest
# ulimit -f counts kilobytes: 15 entries (990 bytes) fit, a 16th does not.
CASE="an entry over a file-size limit"
records 15 > "$work/TEST.LOG"
cp "$work/TEST.LOG" "$work/before.LOG"
run_limited "ulimit -f 1" "dl9zz" Enter Enter "7" Enter
expect_report "Runtime error 101 at SaveEntry (TEST.LOG)" 101
cmp -s "$work/TEST.LOG" "$work/before.LOG" || fail "$CASE: TEST.LOG changed: $(wc -c < "$work/TEST.LOG") bytes"

CASE="the quit's rewrite over a file-size limit"
records 20 > "$work/TEST.LOG"
cp "$work/TEST.LOG" "$work/before.LOG"
run_limited "ulimit -f 1" M-x y
expect_report "Runtime error 101 at ConfirmQuit (TEST.LOG)" 101
cmp -s "$work/TEST.LOG" "$work/before.LOG" || fail "$CASE: TEST.LOG changed"
no_temporary_copy

for kind in cabrillo adif; do
  CASE="--export $kind over a file-size limit"
  (cd "$work" && ulimit -f 1 && exec "$BUILD/ravnlog" --export $kind TEST) > "$work/out.txt" 2> "$work/err.txt"
  code=$?
  [ $code = 101 ] || fail "$CASE: exit code $code, not 101"
  grep -qE '^Runtime error 101 at Write(Cabrillo|Adif) \(TEST\.(CBR|ADI)\)$' "$work/err.txt" ||
    fail "$CASE: report: $(cat "$work/err.txt")"
  no_temporary_copy
  ! ls "$work" | grep -qE '\.(CBR|ADI)$' || fail "$CASE: a part export was left"
done

CASE="a torn log at the start"
cat "$work/before.LOG" > "$work/TEST.LOG"
printf 'torn' >> "$work/TEST.LOG"
cp "$work/TEST.LOG" "$work/torn.LOG"
cat > "$work/run.sh" <<EOS
cd "$work"
"$BUILD/ravnlog" TEST; echo "exit=\$?" > exit.txt
echo done-marker
EOS
tmux_start "bash --norc -i"
tmux_send "bash $work/run.sh" Enter
tmux_wait_for "done-marker" 20 || fail "$CASE: the program did not end: $(tmux_capture)"
screen=$(tmux_capture -J)
tmux_stop
expect_report "Runtime error 100 at LoadLog (TEST.LOG)" 100
expect_report "The last record of TEST.LOG is torn: ravnlog --repair TEST keeps a copy and cuts the file to whole records" 100
cmp -s "$work/TEST.LOG" "$work/torn.LOG" || fail "$CASE: TEST.LOG was changed"
out=$(cd "$work" && "$BUILD/ravnlog" --repair test) || fail "$CASE: --repair failed: $out"
[ "$out" = "TEST.LOG: 4 bytes of a torn last record removed, 20 whole records kept; the file as it was is in TEST.LOG.torn" ] ||
  fail "$CASE: --repair said: $out"
cmp -s "$work/TEST.LOG" "$work/before.LOG" || fail "$CASE: TEST.LOG is not the whole records"
cmp -s "$work/TEST.LOG.torn" "$work/torn.LOG" || fail "$CASE: the copy is not the file as it was"

# A full disk: a small tmpfs in a mount namespace of its own, where one is
# allowed. 62 entries fill one page but 4 bytes; the rest is filled up, so
# the next entry's first 4 bytes land and the rest does not.
CASE="an entry on a full disk"
disk="$work/disk"
inside_work "$disk"
mkdir "$disk"
namespace=""
for try in "unshare -m" "unshare -rm"; do
  if $try sh -c "mount -t tmpfs -o size=64k ravn-test '$disk'" 2>/dev/null; then namespace=$try; break; fi
done
if [ -z "$namespace" ]; then
  echo "skipped: $CASE (mounting a tmpfs is not allowed here)"
else
  records 62 > "$work/before.LOG"
  cat > "$work/run.sh" <<EOS
$namespace sh -c '
  mount -t tmpfs -o size=64k ravn-test "$disk" || exit 9
  cd "$disk" && cp "$work/ZOVIDA.DAT" "$work/TEST.PAR" . && cp "$work/before.LOG" TEST.LOG
  dd if=/dev/zero of=filler bs=4096 2>/dev/null
  df -k . | tail -1 > "$work/df.txt"
  "$BUILD/ravnlog" TEST; echo "exit=\$?" > "$work/exit.txt"
  cp TEST.LOG "$work/after.LOG"; ls > "$work/ls.txt"'
echo done-marker
EOS
  tmux_start "bash --norc -i"
  tmux_send "bash $work/run.sh" Enter
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "$CASE: the main screen did not come: $(tmux_capture)"
  tmux_send "dl9zz" Enter Enter "7" Enter
  tmux_wait_for "done-marker" 20 || fail "$CASE: the program did not end: $(tmux_capture)"
  screen=$(tmux_capture)
  tmux_stop
  expect_report "Runtime error 101 at SaveEntry (TEST.LOG)" 101
  cmp -s "$work/after.LOG" "$work/before.LOG" || fail "$CASE: TEST.LOG changed: $(wc -c < "$work/after.LOG") bytes"
  ! grep -q '\.new$' "$work/ls.txt" || fail "$CASE: a temporary copy was left"

  # The journal the first run keeps takes the edit of entry 62 once the
  # disk is full, where the new entry after it finds no room.
  CASE="an edit on a full disk"
  cat > "$work/run.sh" <<EOS
$namespace sh -c '
  mount -t tmpfs -o size=64k ravn-test "$disk" || exit 9
  cd "$disk" && cp "$work/ZOVIDA.DAT" "$work/TEST.PAR" . && cp "$work/before.LOG" TEST.LOG
  "$BUILD/ravnlog" TEST; echo first-run-over; read -r _
  cp TEST.LOG "$work/first.LOG"
  dd if=/dev/zero of=filler bs=4096 2>/dev/null
  "$BUILD/ravnlog" TEST; echo "exit=\$?" > "$work/exit.txt"
  cp TEST.LOG "$work/after.LOG"'
echo done-marker
EOS
  tmux_start "bash --norc -i"
  tmux_send "bash $work/run.sh" Enter
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "$CASE: the main screen did not come: $(tmux_capture)"
  tmux_send M-x
  tmux_wait_for "Are you sure" 10 || fail "$CASE: no quit dialog: $(tmux_capture)"
  tmux_send y
  tmux_wait_for "first-run-over" 20 || fail "$CASE: the first run did not end: $(tmux_capture)"
  tmux_send Enter
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "$CASE: the main screen did not come again: $(tmux_capture)"
  tmux_send Up Enter Enter 9 Enter
  tmux_wait_for "0019" 10 || fail "$CASE: the edit did not come: $(tmux_capture)"
  tmux_send "dl9zz" Enter Enter "7" Enter
  tmux_wait_for "done-marker" 20 || fail "$CASE: the program did not end: $(tmux_capture)"
  screen=$(tmux_capture)
  tmux_stop
  expect_report "Runtime error 101 at SaveEntry (TEST.LOG)" 101
  [ "$(wc -c < "$work/after.LOG")" = "$(wc -c < "$work/first.LOG")" ] || fail "$CASE: TEST.LOG changed its size"
  changed=$(cmp -l "$work/first.LOG" "$work/after.LOG" | awk '{ print int(($1 - 1) / 66) + 1 }' | sort -u | tr '\n' ' ')
  [ "$changed" = "62 " ] || fail "$CASE: the entries changed: ${changed:-none}"
fi
echo "ok"
