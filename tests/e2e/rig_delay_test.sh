#!/usr/bin/env bash
# ravnlog --rig: a change at the receiver on the screen as soon as its
# answer comes (rig_delay_lib.sh).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
fake_prog=$BUILD/fake_rig_prog
[ -x "$fake_prog" ] || fail "$fake_prog is not built"
start_logger() { tmux_start "bash --norc -c 'cd $work && exec $BUILD/ravnlog --rig 127.0.0.1:$1 TEST'"; }
. "$(dirname "$0")/rig_delay_lib.sh"
