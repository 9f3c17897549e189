#!/usr/bin/env bash
# A failed file operation through the real terminal: the report appears on
# the normal terminal after the full screen is gone, the exit code is the
# error number and the terminal settings are as before.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
# The prefix list's directory entry is there but the file cannot be opened.
ln -s "$work/gone" "$work/ZOVIDA.DAT"

cat > "$work/run.sh" <<EOS
cd "$work"
stty -g > before.stty
"$BUILD/ravnlog" TEST
echo "exit=\$?"
stty -g > after.stty
echo done-marker
EOS
tmux_start "bash --norc -i"
tmux_send "bash $work/run.sh" Enter
tmux_wait_for "done-marker" 20 || fail "program did not end"
screen=$(tmux_capture)
echo "$screen" | grep -q "Runtime error 2 at LoadPrefixTable (ZOVIDA.DAT)" || fail "no report: $screen"
echo "$screen" | grep -q "exit=2" || fail "exit code not 2: $screen"
cmp -s "$work/before.stty" "$work/after.stty" || fail "stty settings changed"
echo "ok"
