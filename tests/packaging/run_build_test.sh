#!/usr/bin/env bash
# `make run`'s build in a fresh tree with GoogleTest and Google Benchmark made
# impossible to find: configuring succeeds and only the logger is compiled.
# The tree stays for the install and package tests.
set -u
. "$(dirname "$0")/packaging_lib.sh"
packaging_open "$@"

case "$tree" in "$BUILD"/*) rm -rf "$tree" ;; *) fail "refusing to remove $tree" ;; esac
quiet_make build BUILD="$tree" \
  CMAKE_FLAGS="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON" \
  > "$work/make.out" 2>&1 || fail "the build for make run failed: $(tail -n 20 "$work/make.out")"
"$tree/ravnlog" --version > "$work/version" || fail "the built logger does not start"
grep -q ravnlog "$work/version" || fail "unexpected --version: $(cat "$work/version")"
built=$(cd "$tree" && find . -maxdepth 1 -type f -perm -u+x -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "ravnlog " ] || fail "make run compiled more than the logger: $built"
targets=$(cmake --build "$tree" --target help)
! grep -q 'ravn_tests\|ravn_bench\|_prog' <<<"$targets" || fail "test targets configured: $targets"
echo ok
