#!/usr/bin/env bash
# The layering check on a copy of the tree: clean as it stands, and it names
# the file and line of an include that runs up a layer, and of a ring.
set -u
source_dir=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$source_dir/src" "$source_dir/README.md" "$work/"
check() { python3 "$source_dir/tools/check-layers.py" "$work"; }

out=$(check) || fail "the tree as it stands: $out"

# An include up a layer: the record's file reaching for the entry loop.
record=$work/src/log/qso_record.cpp
case $record in "$work"/*) ;; *) fail "outside the work folder: $record" ;; esac
cp "$record" "$record.orig"
echo '#include "entry/startup.h"' >> "$record"
line=$(wc -l < "$record")
out=$(check) && fail "an include up a layer passed"
grep -q "^src/log/qso_record.cpp:$line: log/ may not include entry/startup.h" <<<"$out" || fail "no file and line: $out"
mv "$record.orig" "$record"

# A ring inside one folder.
echo '#include "console/popup.h"' >> "$work/src/console/screen_saver.h"
echo '#include "console/screen_saver.h"' >> "$work/src/console/popup.h"
out=$(check) && fail "a ring passed"
grep -q "a ring of files: console/popup -> console/screen_saver -> console/popup" <<<"$out" || fail "no ring named: $out"

# A folder the table does not name.
mkdir "$work/src/extra" && echo '#pragma once' > "$work/src/extra/x.h"
out=$(check) && fail "an unlisted folder passed"
grep -q "src/extra/x.h: the folder extra/ has no row" <<<"$out" || fail "unlisted folder not named: $out"
echo PASS
