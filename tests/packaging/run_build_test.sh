#!/usr/bin/env bash
# `make run`'s build in a fresh tree with GoogleTest and Google Benchmark made
# impossible to find: configuring succeeds and only the logger is compiled.
# The tree stays for the install and package tests. make's own output:
# no folder entered or left, no warning of configuring the Windows tree again.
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
# The makes below make's own say nothing of the folders they enter.
(cd "$SOURCE" && env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS nice -n 10 make build BUILD="$tree" JOBS=4) \
  > "$work/make.out" 2>&1 || fail "make build again failed: $(tail -n 20 "$work/make.out")"
! grep -q "directory" "$work/make.out" || fail "make build named folders: $(cat "$work/make.out")"
# make windows names the cross toolchain to a tree that has none yet only:
# cmake warns of one named again (the tree is configured, not built).
for run in 1 2 3; do
  configure=$(quiet_make -n windows WIN_BUILD="$work/win" | grep '^cmake -S') || fail "no configure in make -n windows"
  (cd "$SOURCE" && eval "$configure") > "$work/configure.out" 2>&1 ||
    fail "configuring the Windows tree failed: $(cat "$work/configure.out")"
  ! grep -q "Warning" "$work/configure.out" || fail "configure $run of the Windows tree: $(cat "$work/configure.out")"
done
grep -q "^CMAKE_TOOLCHAIN_FILE:.*mingw-w64.cmake" "$work/win/CMakeCache.txt" || fail "the Windows tree has no toolchain"
targets=$(cmake --build "$tree" --target help)
! grep -q 'ravn_tests\|ravn_bench\|_prog' <<<"$targets" || fail "test targets configured: $targets"

# make run copies Debian's MASTER.SCP into a folder that has none, and
# leaves a folder's own (any case of its name) alone. The logger itself then
# refuses the missing terminal, after the copying.
printf 'DL1ABC\n' > "$work/debian.scp"
mkdir -p "$work/own"
printf 'K1ABC\n' > "$work/own/master.scp"
for folder in fresh own; do
  quiet_make run BUILD="$tree" CONTEST_DIR="$work/$folder" SCP_SOURCE="$work/debian.scp" </dev/null \
    > "$work/run.out" 2>&1
done
cmp -s "$work/debian.scp" "$work/fresh/MASTER.SCP" || fail "make run did not copy MASTER.SCP: $(ls "$work/fresh")"
[ "$(ls "$work/own" | grep -ic master.scp)" = 1 ] || fail "make run copied over the folder's own: $(ls "$work/own")"
grep -qx K1ABC "$work/own/master.scp" || fail "the folder's own MASTER.SCP changed"
quiet_make run BUILD="$tree" CONTEST_DIR="$work/none" SCP_SOURCE="$work/missing.scp" </dev/null > "$work/run.out" 2>&1
[ -e "$work/none/MASTER.SCP" ] && fail "make run made a MASTER.SCP from nothing"
echo ok
