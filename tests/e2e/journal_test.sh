#!/usr/bin/env bash
# The journal of an edit (TEST.LOG.jnl) through the real binary: one that
# is none of ravnlog's (a sparse file of 64 GiB) is named and dropped, never
# read whole, by --report, --export, --check and --repair, and by the
# logger, which waits for a key before its main screen and keeps a journal
# of its own in its place; the .LOG stays as it was.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"

# records N: a .LOG of N entries DL1AA..., 20 m CW (66 bytes each).
records() {
  perl -e 'for $i (1..$ARGV[0]) { $c = "DL${i}AA"; print pack("C A4 C A6 C A4 C A3 C A14 C A14 C A5 C A1 C A5 C",
    4, sprintf("%4d", $i), 6, "010624", 4, "1200", 3, "20 ", length($c), $c, 0, "", 3, "001", 1, "C", 0, "", 1) }' "$1"
}

write_contest
records 10 > "$work/before.LOG"
note="TEST.LOG.jnl holds 68719476736 bytes, more than the journal of a record of TEST.LOG"

for command in "--report TEST" "--export adif TEST" "--check TEST" "--repair TEST"; do
  CASE="ravnlog $command, a 64 GiB journal"
  cp "$work/before.LOG" "$work/TEST.LOG"
  truncate -s 64G "$work/TEST.LOG.jnl"
  (cd "$work" && exec "$BUILD/ravnlog" $command) > "$work/out.txt" 2> "$work/err.txt"
  code=$?
  [ $code = 0 ] || fail "$CASE: exit code $code: $(cat "$work/err.txt")"
  grep -qF "ravnlog: $note" "$work/err.txt" || fail "$CASE: said: $(cat "$work/err.txt")"
  [ ! -e "$work/TEST.LOG.jnl" ] || fail "$CASE: the journal is still there"
  cmp -s "$work/TEST.LOG" "$work/before.LOG" || fail "$CASE: TEST.LOG changed"
done

CASE="the logger, a 64 GiB journal"
cp "$work/before.LOG" "$work/TEST.LOG"
truncate -s 64G "$work/TEST.LOG.jnl"
tmux_start "bash --norc -c 'cd $work && exec $BUILD/ravnlog TEST'"
tmux_wait_for "Press a key to go on." 20 || fail "$CASE: no note: $(tmux_capture)"
tmux_capture | tr -d "\n" | grep -qF "$note" || fail "$CASE: the note: $(tmux_capture)"
screen_lacks "BAND═UTC" || fail "$CASE: the main screen came at once"
tmux_send Enter
tmux_wait_for "DL10AA" 20 || fail "$CASE: the log did not come: $(tmux_capture)"
# In its place the journal of one record the logger keeps.
[ "$(stat -c %s "$work/TEST.LOG.jnl")" = 172 ] || fail "$CASE: the journal is $(stat -c %s "$work/TEST.LOG.jnl") bytes"
cmp -s "$work/TEST.LOG" "$work/before.LOG" || fail "$CASE: TEST.LOG changed"
tmux_send M-x
tmux_wait_for "Are you sure" 10 || fail "$CASE: no quit dialog: $(tmux_capture)"
tmux_send y
tmux_wait_ended 10 || fail "$CASE: the logger did not end"
echo "ok"
