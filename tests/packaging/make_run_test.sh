#!/usr/bin/env bash
# make run CONTEST_DIR="a folder with blanks" starts the logger in that very
# folder, with the shipped prefix list copied in: the list's headings are on
# the screen, and no folder is made of the path's first word.
set -u
. "$(dirname "$0")/packaging_lib.sh"
packaging_open "$@"
. "$SOURCE/tests/e2e/tmux_lib.sh"
tmux_require
trap 'tmux_stop; rm -rf "$work"' EXIT

folder="$work/x y"
tmux_start "bash --norc -c 'make -C \"$SOURCE\" --no-print-directory run BUILD=\"$tree\" CONTEST_DIR=\"$folder\" 2>\"$work/err\"; sleep 30'"
tmux_wait_for "Enter file name" 60 || fail "make run did not start the logger: $(tmux_capture) $(cat "$work/err")"
screen_has "*# Prefixes from country file" || fail "the shipped list's headings are not shown: $(tmux_capture)"
screen_lacks "No ZOVIDA.DAT in this folder" || fail "the list was not copied into the folder: $(tmux_capture)"
cmp -s "$SOURCE/data/ZOVIDA.DAT" "$folder/ZOVIDA.DAT" || fail "no copy of the list in $folder"
[ ! -e "$work/x" ] || fail "a folder $work/x was made"
[ ! -s "$work/err" ] || fail "make run said: $(cat "$work/err")"
tmux_stop
echo ok
