#!/usr/bin/env bash
# The README's picture of the main screen, docs/terminal.png: the release
# binary in an 80 x 25 tmux pane, the contest WINTER set up and three entries
# typed as "One contest, step by step" types them (docs/step-by-step.md), the
# pane's cells and colours taken with `tmux capture-pane -e`, made a page by
# tools/pane_html.py and shown by headless Chromium.
#   tools/terminal-screenshot.sh [BUILD]   (a tree built with make or make test)
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
build=$(cd "${1:-build}" && pwd)
. tests/e2e/tmux_lib.sh
. tests/e2e/browser_lib.sh
fail() { echo "terminal-screenshot: $*" >&2; exit 1; }
browser_require
tmux_require
[ -x "$build/ravnlog" ] || fail "no $build/ravnlog: run make first"
work=$(mktemp -d)
trap 'tmux_stop; rm -rf "$work"' EXIT
cp data/ZOVIDA.DAT "$work/"
tmux_start "bash --norc -c 'cd $work && exec $build/ravnlog WINTER'"
tmux_wait_for "C  A  L  L" 20 || fail "no setup form: $(tmux_capture)"

# The setup form, Ctrl+J, the help closed, the clock accepted, CW.
for field in SP9-1234 1 "JAN KOWALSKI" "UL. DLUGA 1 30-001 KRAKOW" "" 1; do
  [ -n "$field" ] && tmux_send -l "$field"
  tmux_send Enter
done
tmux_send C-j
tmux_wait_for "H E L P" 10 || fail "no help: $(tmux_capture)"
tmux_send Escape
tmux_wait_for "GMT OK?" 10 || fail "no clock check: $(tmux_capture)"
tmux_send Enter
tmux_send Enter
tmux_wait_for "BAND═UTC══CALL" 10 || fail "no main screen: $(tmux_capture)"
tmux_send M-c
for entry in "dl1abc||7" "sp5aa|ok1xyz|k" "w1aw|dl1abc|123"; do
  IFS='|' read -r call partner exchange <<<"$entry"
  tmux_send -l "$call"; tmux_send Enter
  [ -n "$partner" ] && tmux_send -l "$partner"
  tmux_send Enter
  tmux_send -l "$exchange"; tmux_send Enter
done
tmux_wait_for "SCORE          21" 10 || fail "the three entries did not score 21: $(tmux_capture)"
wait_until 10 clock_seconds >/dev/null || fail "no clock in the corner: $(tmux_capture | sed -n 1p)"

tmux_capture -e -N | python3 tools/pane_html.py > "$work/screen.html"
mkdir -p docs
browser_screenshot "$work/screen.html" "$source/docs/terminal.png" 786 491 "$work/browser.err" ||
  fail "no screenshot: $(tail -3 "$work/browser.err")"
echo docs/terminal.png
