#!/usr/bin/env bash
# ravnlog --rig against a receiver that floods garbage.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
mode=flood
. "$(dirname "$0")/rig_faults_lib.sh"
