#!/usr/bin/env bash
# make deb builds a package holding the logger, the prefix list, its licence,
# the man page, the copyright file and the changelog under /usr, depending
# only on the libraries the binary loads, with the Maintainer that
# DEB_MAINTAINER names, and passing lintian; its binary, unpacked, finds the
# list beside it.
set -u
. "$(dirname "$0")/packaging_lib.sh"
packaging_open "$@"
command -v lintian >/dev/null || fail "lintian is missing: tools/install-deps.sh --test"

maintainer="Jan Kowalski <sp9xyz@example.net>"
quiet_make deb DEB_BUILD="$tree" DEB_MAINTAINER="$maintainer" > "$work/make.out" 2>&1 ||
  fail "make deb failed: $(tail -n 20 "$work/make.out")"
deb=$(tail -n 1 "$work/make.out")
[ -f "$deb" ] || fail "make deb named no package: $(tail -n 5 "$work/make.out")"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')
expected="./usr/bin/ravnlog ./usr/share/doc/ravnlog/changelog.gz ./usr/share/doc/ravnlog/copyright ./usr/share/man/man1/ravnlog.1.gz ./usr/share/ravnlog/ZOVIDA.DAT ./usr/share/ravnlog/ZOVIDA.LICENSE "
[ "$files" = "$expected" ] || fail "package contents: $files"
[ "$(dpkg-deb -f "$deb" Package)" = ravnlog ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"

# No error and no warning; the notes (I:) on the build flags stay allowed.
lintian --fail-on error,warning "$deb" > "$work/lintian.out" 2>&1 || fail "lintian: $(cat "$work/lintian.out")"
! grep -E '^[EW]: ' "$work/lintian.out" || fail "lintian: $(cat "$work/lintian.out")"

# Depends as dpkg-shlibdeps finds them: the C library and ncurses' terminfo
# library, nothing of the C++ run-time (linked in) or of the test libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libtinfo6; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
! grep -qE 'libstdc\+\+|libgcc|gtest|benchmark' <<<"$depends" || fail "Depends names more than the binary needs: $depends"

dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
# The copyright file holds both licences: the program's and the country file's.
copyright=$work/root/usr/share/doc/ravnlog/copyright
grep -q '^Files: \*$' "$copyright" && grep -q '^Files: data/ZOVIDA.DAT$' "$copyright" &&
  grep -q 'Jim Reisert AD1C' "$copyright" || fail "the copyright file lacks a licence: $(cat "$copyright")"
"$work/root/usr/bin/ravnlog" --version | grep -q ravnlog || fail "the packaged binary does not run"
grep -qa /usr/share/ravnlog "$work/root/usr/bin/ravnlog" || fail "the binary was not built for /usr"
echo ok
