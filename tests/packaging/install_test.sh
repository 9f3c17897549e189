#!/usr/bin/env bash
# make install into a staging DESTDIR puts the six files in place; the
# installed binary, started in a folder without ZOVIDA.DAT, reads the
# installed list and says so; make uninstall takes exactly those files away,
# and the folders the install made, but not one that was there before, nor
# what an install into another PREFIX wrote.
set -u
. "$(dirname "$0")/packaging_lib.sh"
packaging_open "$@"
. "$SOURCE/tests/e2e/tmux_lib.sh"
tmux_require
trap 'tmux_stop; rm -rf "$work"' EXIT

stage=$work/stage
quiet_make install BUILD="$tree" PREFIX=/usr/local DESTDIR="$stage" \
  > "$work/make.out" 2>&1 || fail "make install failed: $(tail -n 20 "$work/make.out")"
installed=$(cd "$stage" && find . -type f | sort | tr '\n' ' ')
expected="./usr/local/bin/ravnlog ./usr/local/share/doc/ravnlog/changelog.gz ./usr/local/share/doc/ravnlog/copyright ./usr/local/share/man/man1/ravnlog.1.gz ./usr/local/share/ravnlog/ZOVIDA.DAT ./usr/local/share/ravnlog/ZOVIDA.LICENSE "
[ "$installed" = "$expected" ] || fail "installed: $installed"
cmp -s "$SOURCE/data/ZOVIDA.DAT" "$stage/usr/local/share/ravnlog/ZOVIDA.DAT" || fail "the list differs"
gzip -dc "$stage/usr/local/share/man/man1/ravnlog.1.gz" | cmp -s - "$SOURCE/man/ravnlog.1" || fail "the man page differs"
[ -x "$stage/usr/local/bin/ravnlog" ] || fail "the binary is not executable"

mkdir "$work/folder"
tmux_start "bash --norc -c 'cd $work/folder && exec $stage/usr/local/bin/ravnlog'"
tmux_wait_for "Enter file name" 20 || fail "the installed program did not start: $(tmux_capture)"
# The path may run over into the second row.
top=$(tmux_capture | head -n 2 | tr -d '\n')
list=$stage/usr/local/share/ravnlog/ZOVIDA.DAT
[ "${top:0:${#list}+36}" = "No ZOVIDA.DAT in this folder; using $list" ] || fail "no word of the installed list: $top"
heading=$(tmux_capture | sed -n 2,3p | tr -d '\n')
[[ "$heading" == *"*# P"* ]] || fail "the installed list's headings are not shown: $(tmux_capture)"
tmux_stop

quiet_make uninstall BUILD="$tree" DESTDIR="$stage" \
  > "$work/make.out" 2>&1 || fail "make uninstall failed: $(cat "$work/make.out")"
left=$(cd "$stage" && find . -mindepth 1)
[ -z "$left" ] || fail "left after uninstall into a fresh PREFIX: $left"

# A PREFIX whose man folder is there before: it stays, empty, the rest goes.
# The paths hold blanks.
stage="$work/stage 2"
mkdir -p "$stage/opt/x y/share/man/man1"
quiet_make install BUILD="$tree" PREFIX="/opt/x y" DESTDIR="$stage" \
  > "$work/make.out" 2>&1 || fail "make install into a PREFIX with a blank failed: $(tail -n 20 "$work/make.out")"
[ -x "$stage/opt/x y/bin/ravnlog" ] || fail "not installed under the PREFIX with a blank: $(cd "$stage" && find .)"
quiet_make uninstall BUILD="$tree" PREFIX="/opt/x y" DESTDIR="$stage" \
  > "$work/make.out" 2>&1 || fail "make uninstall failed: $(cat "$work/make.out")"
left=$(cd "$stage" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./opt ./opt/x y ./opt/x y/share ./opt/x y/share/man ./opt/x y/share/man/man1 " ] ||
  fail "after uninstall from a PREFIX that had a man folder: $left"

# Two PREFIXes from one tree: an uninstall takes away what the install into
# its own PREFIX wrote; one with a PREFIX nothing went to is refused, naming
# where the tree did install; a file already gone is not said to be removed.
stage=$work/stage3
for prefix in /a /b; do
  quiet_make install BUILD="$tree" PREFIX=$prefix DESTDIR="$stage" \
    > "$work/make.out" 2>&1 || fail "make install into $prefix failed: $(tail -n 20 "$work/make.out")"
done
quiet_make uninstall BUILD="$tree" PREFIX=/a DESTDIR="$stage" \
  > "$work/make.out" 2>&1 || fail "make uninstall of /a failed: $(cat "$work/make.out")"
[ ! -e "$stage/a" ] || fail "left of /a: $(cd "$stage" && find a)"
[ -x "$stage/b/bin/ravnlog" ] || fail "the uninstall of /a took /b's: $(cat "$work/make.out")"
for prefix in /a /usr/local; do
  quiet_make uninstall BUILD="$tree" PREFIX=$prefix DESTDIR="$stage" > "$work/make.out" 2>&1 &&
    fail "make uninstall of $prefix, not installed, went through: $(cat "$work/make.out")"
  grep -qF "nothing was installed from $tree with PREFIX='$prefix' DESTDIR='$stage'" "$work/make.out" ||
    fail "the refusal of $prefix: $(cat "$work/make.out")"
  grep -qF "installed from it: make uninstall PREFIX='/b' DESTDIR='$stage'" "$work/make.out" ||
    fail "the refusal of $prefix names no install: $(cat "$work/make.out")"
done
[ -x "$stage/b/bin/ravnlog" ] || fail "a refused uninstall took /b's"
rm "$stage/b/share/ravnlog/ZOVIDA.LICENSE"
quiet_make uninstall BUILD="$tree" PREFIX=/b DESTDIR="$stage" \
  > "$work/make.out" 2>&1 || fail "make uninstall of /b failed: $(cat "$work/make.out")"
grep -qxF -- "-- Already gone: $stage/b/share/ravnlog/ZOVIDA.LICENSE" "$work/make.out" ||
  fail "the file already gone: $(cat "$work/make.out")"
[ "$(grep -c -- "-- Removing: " "$work/make.out")" = 5 ] || fail "removed: $(cat "$work/make.out")"
[ -z "$(ls -A "$stage")" ] || fail "left after both uninstalls: $(cd "$stage" && find .)"
quiet_make uninstall BUILD="$tree" PREFIX=/b DESTDIR="$stage" > "$work/make.out" 2>&1 &&
  fail "a second uninstall of /b went through: $(cat "$work/make.out")"
grep -q -- "-- Removing" "$work/make.out" && fail "a second uninstall removed: $(cat "$work/make.out")"
echo ok
