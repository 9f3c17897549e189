#!/usr/bin/env bash
# make install into a staging DESTDIR puts the six files in place; the
# installed binary, started in a folder without ZOVIDA.DAT, reads the
# installed list and says so; make uninstall takes exactly those files away,
# and the folders the install made, but not one that was there before.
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
quiet_make uninstall BUILD="$tree" DESTDIR="$stage" \
  > "$work/make.out" 2>&1 || fail "make uninstall failed: $(cat "$work/make.out")"
left=$(cd "$stage" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./opt ./opt/x y ./opt/x y/share ./opt/x y/share/man ./opt/x y/share/man/man1 " ] ||
  fail "after uninstall from a PREFIX that had a man folder: $left"
echo ok
