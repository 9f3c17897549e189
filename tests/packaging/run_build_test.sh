#!/usr/bin/env bash
# `make run`'s build in a fresh tree with GoogleTest and Google Benchmark made
# impossible to find: configuring succeeds and only the logger is compiled.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
SOURCE=${2:?source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make -C "$SOURCE" --no-print-directory build BUILD="$work/build" \
  CMAKE_FLAGS="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON" \
  > "$work/make.out" 2>&1 || fail "the build for make run failed: $(tail -n 20 "$work/make.out")"
"$work/build/ravnlog" --version > "$work/version" || fail "the built logger does not start"
grep -q ravnlog "$work/version" || fail "unexpected --version: $(cat "$work/version")"
built=$(cd "$work/build" && find . -maxdepth 1 -type f -perm -u+x -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "ravnlog " ] || fail "make run compiled more than the logger: $built"
targets=$(cmake --build "$work/build" --target help)
! echo "$targets" | grep -q 'ravn_tests\|ravn_bench\|_prog' || fail "test targets configured: $targets"
echo ok
