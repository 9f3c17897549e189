#!/bin/bash
# Regenerates data/ZOVIDA.DAT from a country file in CTY.DAT format.
#   tools/refresh-prefix-list.sh [--force] [CTY.DAT [ZOVIDA.DAT]]
# Without arguments it takes Debian's copy (package hamradio-files) and checks the exact calls
# it keeps against the MASTER.SCP beside it (CALLS names another list of calls); without a call
# list it warns, and the list's heading says so. It scores every call of that list, every prefix
# of the list it replaces and every exact call of the country file through the old list and the
# new one, shows how many change with examples, and keeps the old list
# when the conversion fails, when more than MAX_CHANGED (default 10) calls would score otherwise
# or when more than MAX_LOST (default 3) multipliers would go, unless --force is given. The
# converter is built first when it is missing or older than its sources; BUILD_DIR names the
# build tree (default build/).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
force=no
if [ "${1:-}" = "--force" ]; then
  force=yes
  shift
fi
cty=${1:-/usr/share/hamradio-files/cty.dat}
list=${2:-$source_dir/data/ZOVIDA.DAT}
calls=${CALLS:-$(dirname "$cty")/MASTER.SCP}
max_lost=${MAX_LOST:-3}
max_changed=${MAX_CHANGED:-10}
build_dir=${BUILD_DIR:-$source_dir/build}
converter=$build_dir/cty2zovida

if [ ! -r "$cty" ]; then
  echo "refresh-prefix-list: cannot read $cty" >&2
  exit 1
fi
# A guard that is not a number would switch itself off.
for setting in "MAX_LOST=$max_lost" "MAX_CHANGED=$max_changed"; do
  if ! [[ "${setting#*=}" =~ ^[0-9]{1,9}$ ]]; then
    echo "refresh-prefix-list: $setting is not a number of 0 or more" >&2
    exit 2
  fi
done

# Standard C++ files only: compiled directly, so no configured CMake tree is needed.
stale=no
for source in "$source_dir/tools/cty2zovida.cpp" "$source_dir"/tools/*.h; do
  if [ "$source" -nt "$converter" ]; then stale=yes; fi
done
if [ ! -x "$converter" ] || [ $stale = yes ]; then
  mkdir -p "$build_dir"
  "${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -o "$converter" "$source_dir/tools/cty2zovida.cpp"
fi

options=()
if [ -r "$calls" ]; then
  options=(--calls "$calls")
else
  echo "refresh-prefix-list: warning: no call list $calls (CALLS names one), so the exact calls kept" \
    "as prefixes are not checked against other stations' calls, nor are changes counted on them" >&2
fi
if [ -f "$list" ]; then
  options+=(--old "$list")
  if [ $force != yes ]; then options+=(--max-changed "$max_changed"); fi
fi
tmp=$(mktemp "$list.XXXXXX")
trap 'rm -f "$tmp"' EXIT
status=0
"$converter" "${options[@]}" "$cty" >"$tmp" || status=$?
if [ $status = 3 ]; then
  echo "refresh-prefix-list: is $cty complete? $list left as it was (--force writes it anyway)" >&2
  exit 1
elif [ $status != 0 ]; then
  echo "refresh-prefix-list: $list left as it was" >&2
  exit 1
fi

# Multiplier names (columns 3-7 of the data lines) and the number of entries of a list.
mults() { [ -f "$1" ] && awk '/^[0-3]/ { name = substr($0, 3, 5); sub(/ +$/, "", name); print name }' "$1" | sort -u; }
entries() { [ -f "$1" ] && awk '/^[0-3]/ { n += gsub(/,/, ",") - 1 } END { print n + 0 }' "$1" || echo 0; }
old_mults=$(mults "$list" || true)
new_mults=$(mults "$tmp")
added=$(comm -13 <(echo "$old_mults") <(echo "$new_mults") | grep . || true)
removed=$(comm -23 <(echo "$old_mults") <(echo "$new_mults") | grep . || true)
count() { if [ -z "$1" ]; then echo 0; else echo "$1" | wc -l; fi; }
echo "refresh-prefix-list: multipliers $(count "$old_mults") -> $(count "$new_mults")," \
  "entries $(entries "$list") -> $(entries "$tmp")"
echo "  added ($(count "$added")): $(echo $added)"
echo "  removed ($(count "$removed")): $(echo $removed)"
if [ "$(count "$removed")" -gt "$max_lost" ] && [ "$force" != yes ]; then
  echo "refresh-prefix-list: $(count "$removed") multipliers would go; is $cty complete?" \
    "$list left as it was (--force writes it anyway)" >&2
  exit 1
fi
chmod 644 "$tmp"
mv "$tmp" "$list"
trap - EXIT
echo "refresh-prefix-list: wrote $list from $cty"
