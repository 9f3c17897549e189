#!/bin/bash
# Regenerates data/ZOVIDA.DAT from a country file in CTY.DAT format.
#   tools/refresh-prefix-list.sh [CTY.DAT]
# Without an argument it takes Debian's copy (package hamradio-files). The converter is built
# first when it is missing or older than its source; BUILD_DIR names the build tree (default
# build/). The old list is kept when the conversion fails.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
cty=${1:-/usr/share/hamradio-files/cty.dat}
build_dir=${BUILD_DIR:-$source_dir/build}
converter=$build_dir/cty2zovida
list=$source_dir/data/ZOVIDA.DAT

if [ ! -r "$cty" ]; then
  echo "refresh-prefix-list: cannot read $cty" >&2
  exit 1
fi

# One standard C++ file: compiled directly, so no configured CMake tree is needed.
if [ ! -x "$converter" ] || [ "$source_dir/tools/cty2zovida.cpp" -nt "$converter" ]; then
  mkdir -p "$build_dir"
  "${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -o "$converter" "$source_dir/tools/cty2zovida.cpp"
fi

tmp=$(mktemp "$list.XXXXXX")
trap 'rm -f "$tmp"' EXIT
"$converter" "$cty" >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$list"
trap - EXIT
echo "refresh-prefix-list: wrote $list from $cty"
