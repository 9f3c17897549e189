#!/usr/bin/env bash
# ravnlog.exe --rig under Wine: a change at the receiver on the screen as
# soon as its answer comes, the socket's event ending the wait
# (rig_delay_lib.sh; the fake receiver built here for this system).
set -u
. "$(dirname "$0")/wine_tmux_lib.sh"
wine_open "$@"
fake_prog=$work/fake_rig_prog
g++ -O1 -o "$fake_prog" "$SOURCE/tests/e2e/fake_rig_prog.cpp" || fail "could not build the fake receiver"
start_logger() { wine_start --rig "127.0.0.1:$1" TEST; }
. "$(dirname "$0")/../e2e/rig_delay_lib.sh"
