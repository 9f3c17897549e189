# Debian's Chromium, headless, for the report tests and the docs'
# screenshots: a profile of its own for every run, nothing fetched or synced,
# the console's messages on standard error.
BROWSER_FLAGS=(--headless --disable-gpu --no-first-run --disable-background-networking
               --disable-component-update --disable-sync --enable-logging=stderr --v=0
               --force-device-scale-factor=1 --hide-scrollbars)

browser_require() {
  command -v chromium >/dev/null 2>&1 || { echo "FAIL: chromium is missing: tools/install-deps.sh --test" >&2; exit 1; }
}

# browser_run OUT ERR ARG...: chromium with ARG..., its standard output in
# OUT and standard error in ERR. The sandbox needs a user other than root.
browser_run() {
  local out=$1 err=$2 profile code
  shift 2
  local sandbox=()
  [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
  profile=$(mktemp -d) || return 1
  timeout 120 chromium "${BROWSER_FLAGS[@]}" "${sandbox[@]}" --user-data-dir="$profile" "$@" >"$out" 2>"$err"
  code=$?
  case "$profile" in /tmp/*|"${TMPDIR:-/tmp}"/*) rm -rf "$profile" ;; esac
  return $code
}

# browser_screenshot PAGE PNG WIDTH HEIGHT ERR
browser_screenshot() {
  rm -f "$2"
  browser_run /dev/null "$5" --window-size="$3,$4" --screenshot="$2" "file://$1" && [ -s "$2" ]
}

# browser_dom PAGE OUT ERR [FLAG...]: the page as the browser parsed it
# (and its scripts left it), with FLAG... such as --window-size=390,800.
browser_dom() {
  local page=$1 out=$2 err=$3
  shift 3
  browser_run "$out" "$err" "$@" --dump-dom "file://$page" && [ -s "$out" ]
}

# The messages that reached the page's console (errors, refused fetches).
browser_console() {
  grep ':CONSOLE' "$1"
}
