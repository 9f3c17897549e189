#!/usr/bin/env bash
# A TEST.LOG that is a link (to a file, or to nothing) refuses the start
# through the real binary, saying so on the normal screen, and leaves no
# TEST.LCK, the sign another user takes for a running contest; what the
# link leads to is never touched.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"

# Every path this script changes is inside $work.
inside_work() { case "$1" in "$work"/*) ;; *) fail "refusing to touch $1 outside $work" ;; esac; }

write_contest
printf 'stored elsewhere' > "$work/elsewhere.LOG"
inside_work "$work/TEST.LOG"
for target in elsewhere.LOG gone.LOG; do
  ln -s "$target" "$work/TEST.LOG"
  if [ "$target" = gone.LOG ]; then reason="a link that leads nowhere"; else reason="a link, and"; fi
  CASE="TEST.LOG a link to $target, --report"
  (cd "$work" && exec "$BUILD/ravnlog" --report TEST) > "$work/out.txt" 2> "$work/err.txt"
  code=$?
  [ $code = 2 ] || fail "$CASE: exit code $code: $(cat "$work/err.txt")"
  grep -qF "ravnlog: TEST.LOG is $reason" "$work/err.txt" || fail "$CASE: said: $(cat "$work/err.txt")"
  [ ! -e "$work/TEST.LCK" ] || fail "$CASE: TEST.LCK was left"

  CASE="TEST.LOG a link to $target, the logger"
  rm -f "$work/exit.status"
  tmux_start "bash --norc -c 'cd $work && $BUILD/ravnlog TEST; echo \$? > $work/exit.status; sleep 30'"
  [ "$(tmux_exit_status)" = 2 ] || fail "$CASE: exit status not 2: $(tmux_capture)"
  tmux_capture -J | grep -qF "ravnlog: TEST.LOG is $reason" || fail "$CASE: said: $(tmux_capture)"
  tmux_stop
  [ ! -e "$work/TEST.LCK" ] || fail "$CASE: TEST.LCK was left"
  [ "$(cat "$work/elsewhere.LOG")" = "stored elsewhere" ] || fail "$CASE: elsewhere.LOG changed"
  rm "$work/TEST.LOG"
done
echo "ok"
