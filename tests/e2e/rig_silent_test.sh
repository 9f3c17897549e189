#!/usr/bin/env bash
# ravnlog --rig against a receiver that accepts and never answers.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
mode=silent
. "$(dirname "$0")/rig_faults_lib.sh"
