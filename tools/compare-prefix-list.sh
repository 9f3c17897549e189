#!/bin/bash
# Scores every call of MASTER.SCP and every exact call of the country file by the log's lookup
# in a prefix list and by the whole country file, and prints how many differ and why.
#   tools/compare-prefix-list.sh [--list] [CTY.DAT [ZOVIDA.DAT [CALLS]]]
# Defaults: Debian's copies (package hamradio-files) and data/ZOVIDA.DAT. BUILD_DIR names the
# build tree (default build/); the comparison program is built there when it is missing.
# Exits 77 when the country file or the calls are not installed, so that a test run skips it.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
list_option=()
if [ "${1:-}" = "--list" ]; then
  list_option=(--list)
  shift
fi
cty=${1:-/usr/share/hamradio-files/cty.dat}
list=${2:-$source_dir/data/ZOVIDA.DAT}
calls=${3:-/usr/share/hamradio-files/MASTER.SCP}
build_dir=${BUILD_DIR:-$source_dir/build}

for file in "$cty" "$calls"; do
  if [ ! -r "$file" ]; then
    echo "compare-prefix-list: $file is not there (apt-get install hamradio-files); nothing compared" >&2
    exit 77
  fi
done
if [ ! -x "$build_dir/compare-prefix-list" ]; then
  cmake -S "$source_dir" -B "$build_dir" >/dev/null
  cmake --build "$build_dir" --target compare-prefix-list >/dev/null
fi
"$build_dir/compare-prefix-list" "${list_option[@]}" "$cty" "$list" "$calls"
