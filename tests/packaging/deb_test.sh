#!/usr/bin/env bash
# make deb builds a package holding the logger, the prefix list, its licence
# and the man page under /usr, depending only on the libraries the binary
# loads; its binary, unpacked, finds the list beside it.
set -u
. "$(dirname "$0")/packaging_lib.sh"
packaging_open "$@"

quiet_make deb DEB_BUILD="$tree" > "$work/make.out" 2>&1 ||
  fail "make deb failed: $(tail -n 20 "$work/make.out")"
deb=$(tail -n 1 "$work/make.out")
[ -f "$deb" ] || fail "make deb named no package: $(tail -n 5 "$work/make.out")"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')
expected="./usr/bin/ravnlog ./usr/share/man/man1/ravnlog.1.gz ./usr/share/ravnlog/ZOVIDA.DAT ./usr/share/ravnlog/ZOVIDA.LICENSE "
[ "$files" = "$expected" ] || fail "package contents: $files"
[ "$(dpkg-deb -f "$deb" Package)" = ravnlog ] || fail "package name: $(dpkg-deb -f "$deb" Package)"

# Depends as dpkg-shlibdeps finds them: the C library and ncurses' terminfo
# library, nothing of the C++ run-time (linked in) or of the test libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libtinfo6; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
! grep -qE 'libstdc\+\+|libgcc|gtest|benchmark' <<<"$depends" || fail "Depends names more than the binary needs: $depends"

dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
"$work/root/usr/bin/ravnlog" --version | grep -q ravnlog || fail "the packaged binary does not run"
grep -qa /usr/share/ravnlog "$work/root/usr/bin/ravnlog" || fail "the binary was not built for /usr"
echo ok
