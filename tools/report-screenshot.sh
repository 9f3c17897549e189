#!/usr/bin/env bash
# The picture of a contest report in docs/report.md, docs/report.png: a generated
# 24-hour contest of 1500 entries (tests/e2e/report_log_prog), its report,
# and the top of the page as headless Chromium shows it 1000 pixels wide.
#   tools/report-screenshot.sh [BUILD]   (a tree built with make test)
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
build=$(cd "${1:-build}" && pwd)
. tests/e2e/browser_lib.sh
fail() { echo "report-screenshot: $*" >&2; exit 1; }
browser_require
[ -x "$build/report_log_prog" ] || fail "no $build/report_log_prog: run make test first"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/ZOVIDA.DAT "$work/"
(cd "$work" && "$build/report_log_prog" contest 1500 && "$build/ravnlog" --report test >/dev/null)
mkdir -p docs
browser_screenshot "$work/TEST.HTM" "$source/docs/report.png" 1000 1130 "$work/browser.err" ||
  fail "no screenshot: $(tail -3 "$work/browser.err")"
echo docs/report.png
