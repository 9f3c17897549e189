#!/usr/bin/env bash
# ravnlog --rig against a receiver that accepts and hangs up at once.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
mode=close
. "$(dirname "$0")/rig_faults_lib.sh"
