#!/usr/bin/env bash
# --rig and RAVNLOG_RIG on the command line: a value that is no HOST[:PORT]
# is refused by name with exit code 2 before the screen is taken, the option
# wins over the environment, and it may stand before or after the contest.
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$BUILD/ravnlog" ] || fail "$BUILD/ravnlog is not built"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no folder"

# expect STATUS FIRST-LINE-OF-STDERR ENVIRONMENT ARGUMENTS...; standard input
# is no terminal, so a run that gets past the options ends with status 1.
expect() {
  local status=$1 line=$2 environment=$3 got
  shift 3
  env $environment "$BUILD/ravnlog" "$@" < /dev/null > /dev/null 2> err
  got=$?
  [ "$got" = "$status" ] || fail "$environment ravnlog $*: exit status $got: $(cat err)"
  [ "$(head -n 1 err)" = "$line" ] || fail "$environment ravnlog $*: $(cat err)"
}
NOTTY="ravnlog: the standard input and output must be a terminal"

expect 2 "Usage: ravnlog [--rig HOST[:PORT]] [--scp FILE] [CONTEST]" "" --rig
expect 2 "ravnlog: not HOST or HOST:PORT: 127.0.0.1:0" "" --rig 127.0.0.1:0 TEST
expect 2 "ravnlog: not HOST or HOST:PORT: :4532" "" TEST --rig :4532
expect 2 "ravnlog: not HOST or HOST:PORT: 127.0.0.1:x" RAVNLOG_RIG=127.0.0.1:x TEST
expect 1 "$NOTTY" RAVNLOG_RIG=127.0.0.1:x --rig 127.0.0.1:4532 TEST
expect 1 "$NOTTY" RAVNLOG_RIG= TEST
expect 1 "$NOTTY" "" TEST --rig 127.0.0.1
[ -z "$(ls)" ] || [ "$(ls)" = err ] || fail "written: $(ls)"
echo "ok"
