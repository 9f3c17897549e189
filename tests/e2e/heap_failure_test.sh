#!/usr/bin/env bash
# Memory that cannot be had ends the run once, as runtime error 203 at the
# place that asked for it, with the contest lock held until the exit
# procedures run: a new(std::nothrow) (the log's slots) and a plain new (a
# pop-up) alike.
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$BUILD/heap_failure_prog" ] || fail "$BUILD/heap_failure_prog is not built"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no folder"

out=$("$BUILD/heap_failure_prog" 2>&1) || fail "the program failed: $out"
want="log slots: exit 203, ends 1, lock held yes, report Runtime error 203 at AllocateLog, at end Runtime error 203 at AllocateLog
pop-up: exit 203, ends 1, lock held yes, report Runtime error 203 at memory allocation, at end Runtime error 203 at memory allocation"
[ "$out" = "$want" ] || fail "got:
$out"
[ ! -e TEST.LCK ] || fail "the lock file is left"
echo "ok"
