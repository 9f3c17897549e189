#!/usr/bin/env bash
# The logger linked by lld lays out the functions of cmake/ravnlog-functions.txt
# first, in its order, and the list still names the program's functions: a
# list most of whose names are gone lays nothing out (make function-order
# makes it anew).
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
BUILD=${1:?build directory}
SOURCE=${2:?source directory}
list="$SOURCE/cmake/ravnlog-functions.txt"
binary="$BUILD/ravnlog"
grep -q '^RAVN_HAVE_LLD:INTERNAL=1' "$BUILD/CMakeCache.txt" || { echo "skip: not linked by lld"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nm --defined-only "$binary" | awk '$2 ~ /^[tTwW]$/ { print $1, $3 }' | sort > "$work/symbols"
[ -s "$work/symbols" ] || fail "no symbols in $binary"
awk '{ print $2 }' "$work/symbols" | sort -u > "$work/names"
sort -u "$list" > "$work/listed"
listed=$(wc -l < "$work/listed")
found=$(comm -12 "$work/names" "$work/listed" | wc -l)
[ "$listed" -gt 100 ] || fail "the list names only $listed functions"
[ $((found * 100)) -ge $((listed * 75)) ] ||
  fail "only $found of the $listed functions of $list are in the program: make function-order"
# The listed functions come first in .text: none of the others lies below
# the last of them that the program has.
last=$(awk 'NR == FNR { want[$1] = 1; next } ($2 in want) { print $1 }' "$work/listed" "$work/symbols" | tail -n 1)
text_start=$(readelf -SW "$binary" | awk '$2 == ".text" { print $4 }')
[ -n "$text_start" ] && [ -n "$last" ] || fail "no .text or no listed function in $binary"
others=$(awk -v lo="$text_start" -v hi="$last" 'NR == FNR { want[$1] = 1; next }
  !($2 in want) && $1 >= lo && $1 < hi { n++ } END { print n + 0 }' "$work/listed" "$work/symbols")
# Aliases and the pieces a listed function is split into may sit between
# them; a function laid out by the compiler's order would bring hundreds.
[ "$others" -lt $((listed / 4)) ] || fail "$others unlisted functions lie among the listed ones"
echo ok
