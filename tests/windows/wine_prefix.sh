#!/usr/bin/env bash
# wine_prefix.sh make FILE: a fresh Wine prefix for this test run, in a
# folder made by mktemp, its path written to FILE ("none" and a reason when
# Wine cannot run here, and the Windows tests skip).
# wine_prefix.sh remove FILE: its Wine server stopped and the folder gone.
set -u
action=${1:?make or remove}
file=${2:?file of the prefix path}
wine=/usr/lib/wine/wine64
export WINEDEBUG=-all

case $action in
make)
  if [ ! -x $wine ]; then echo "none: $wine is missing (apt-get install wine64)" > "$file"; cat "$file"; exit 0; fi
  prefix=$(mktemp -d /tmp/ravn-wine-XXXXXX) || exit 1
  # The first start makes the prefix; wineboot waits for it to be whole.
  if ! WINEPREFIX=$prefix timeout 120 $wine wineboot --init >"$prefix.log" 2>&1; then
    echo "none: Wine could not make a prefix: $(tail -n 2 "$prefix.log")" > "$file"
    rm -rf "$prefix" "$prefix.log"
    cat "$file"
    exit 0
  fi
  rm -f "$prefix.log"
  echo "$prefix" > "$file"
  ;;
remove)
  [ -f "$file" ] || exit 0
  prefix=$(cat "$file")
  rm -f "$file"
  case $prefix in
  /tmp/ravn-wine-*)
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -w 2>/dev/null
    rm -rf "$prefix"
    ;;
  esac
  ;;
*) echo "usage: wine_prefix.sh make|remove FILE" >&2; exit 2 ;;
esac
