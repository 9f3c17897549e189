#!/usr/bin/env bash
# The layering check on a copy of the tree: clean as it stands, and it names
# the file and line of an include that runs up a layer, a ring (also one
# through a header that another .cpp implements), an implementation with no
# header of its name, and global state that no reset puts back.
set -u
source_dir=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/docs"
cp -r "$source_dir/src" "$work/"
cp "$source_dir/docs/developing.md" "$work/docs/"
check() { python3 "$source_dir/tools/check-layers.py" "$work"; }
inside() { case $1 in "$work"/*) ;; *) fail "outside the work folder: $1" ;; esac; }

out=$(check) || fail "the tree as it stands: $out"

# An include up a layer: the record's file reaching for the entry loop.
record=$work/src/log/qso_record.cpp
inside "$record"
cp "$record" "$record.orig"
echo '#include "entry/startup.h"' >> "$record"
line=$(wc -l < "$record")
out=$(check) && fail "an include up a layer passed"
grep -q "^src/log/qso_record.cpp:$line: log/ may not include entry/startup.h" <<<"$out" || fail "no file and line: $out"
mv "$record.orig" "$record"

# An implementation with no header of its name: a second .cpp for the
# screen writes.
extra=$work/src/console/frame_parts.cpp
inside "$extra"
echo 'void PlantedFrame();' >> "$work/src/console/screen_writes.h"
printf '#include "console/screen_writes.h"\nvoid PlantedFrame() {}\n' > "$extra"
out=$(check) && fail "an implementation without its header passed"
grep -q "^src/console/frame_parts.cpp: implements console/screen_writes.h (PlantedFrame) but has no header of its name" \
    <<<"$out" || fail "the implementation without its header not named: $out"
rm "$extra"

# A ring through a header implemented elsewhere: the log table's header
# implemented in a file that reads the station data, whose file reads the
# log table. Each include alone runs down, so only the implementation
# closes the ring.
sums=$work/src/log/slot_sums.cpp
params=$work/src/log/station_params.cpp
inside "$sums"
inside "$params"
echo 'void PlantedSums();' >> "$work/src/log/log_table.h"
printf '#include "log/log_table.h"\n#include "log/station_params.h"\nvoid PlantedSums() {}\n' > "$sums"
echo '#include "log/log_table.h"' >> "$params"
line=$(wc -l < "$params")
out=$(check) && fail "a ring through a header implemented elsewhere passed"
grep -q "^src/log/station_params.cpp:$line: a ring of files: log/log_table+log/slot_sums -> log/station_params -> log/log_table+log/slot_sums" \
    <<<"$out" || fail "the ring through the implementation not named: $out"

# Global state without a reset: it would leak from one test into the next.
adif=$work/src/exports/adif.cpp
inside "$adif"
echo 'int PlantedCount = 0;' >> "$adif"
out=$(check) && fail "state without a reset passed"
grep -q "^src/exports/adif.cpp: holds global state (PlantedCount) but registers no reset" <<<"$out" ||
    fail "the state without a reset not named: $out"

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
