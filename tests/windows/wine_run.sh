#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix of this test run (the
# file $RAVN_WINE_PREFIX_FILE names it); exit 77, skipped, when there is none.
set -u
prefix=$(cat "${RAVN_WINE_PREFIX_FILE:-/nonexistent}" 2>/dev/null) || prefix=none
case $prefix in
none*|"") echo "skipped: no Wine prefix for this run (${prefix#none: })"; exit 77 ;;
esac
WINEPREFIX=$prefix WINEDEBUG=-all exec /usr/lib/wine/wine64 "$@"
