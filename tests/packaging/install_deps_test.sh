#!/usr/bin/env bash
# tools/install-deps.sh names what it could not get: the Debian package apt
# could not install, the npm registry it could not reach, and, without root,
# the packages to install. The developer's page (docs/developing.md) names
# every package it installs. Stand-ins for id, dpkg-query, apt-get and npm play
# a machine with nothing installed and no network; a copy of the script
# works on a copy of the readers' package.json.
set -u
. "$(dirname "$0")/packaging_lib.sh"
packaging_open "$@"

mkdir -p "$work/tree/tools" "$work/tree/tests/exports/readers" "$work/bin"
cp "$SOURCE/tools/install-deps.sh" "$work/tree/tools/"
cp "$SOURCE/tests/exports/readers/package.json" "$work/tree/tests/exports/readers/"
cat > "$work/bin/id" <<'EOS'
#!/bin/sh
echo "${FAKE_UID:-0}"
EOS
cat > "$work/bin/dpkg-query" <<'EOS'
#!/bin/sh
exit 1
EOS
cat > "$work/bin/apt-get" <<'EOS'
#!/bin/sh
case "$*" in
  *update*) echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease"; exit 100 ;;
  *trustedqsl*) echo "E: Unable to locate package trustedqsl"; exit 100 ;;
esac
exit 0
EOS
cat > "$work/bin/npm" <<'EOS'
#!/bin/sh
case "$*" in
  "config get registry") echo "https://registry.npmjs.org/" ;;
  *) echo "npm ERR! code ENOTFOUND"; echo "npm ERR! network request to https://registry.npmjs.org/tcadif failed"; exit 1 ;;
esac
EOS
chmod +x "$work/bin/"*

run() { PATH="$work/bin:$PATH" bash "$work/tree/tools/install-deps.sh" "$@" > "$work/out" 2>&1; }
has() { grep -qF -- "$1" "$work/out" || fail "$2: no \"$1\" in: $(cat "$work/out")"; }

run --test && fail "a failed install went unreported"
has "apt-get update failed" "the unreachable archive"
has "could not install trustedqsl: E: Unable to locate package trustedqsl" "the missing package"
has "not to be had from the Debian archive (apt sources): trustedqsl" "the summary"
! grep -q "could not install libgtest-dev" "$work/out" || fail "a package that installed was named: $(cat "$work/out")"

sed -i 's/\*trustedqsl\*)/*no-such-package*)/' "$work/bin/apt-get"
run --test && fail "an unreachable npm registry went unreported"
has "could not get the npm packages of tests/exports/readers from https://registry.npmjs.org/" "the registry"
has "npm ERR! network request to https://registry.npmjs.org/tcadif failed" "npm's reason"
[ ! -e "$work/tree/tests/exports/readers/node_modules" ] || fail "a half node_modules was left"

FAKE_UID=1000 run && fail "a missing package went unreported without root"
has "Missing packages: libncurses-dev" "the packages to install"
has "sudo apt-get install libncurses-dev" "the command"

run --bogus; [ $? = 2 ] || fail "an unknown mode was accepted"

# Without root, a missing lld alone is named and the build goes on.
mkdir "$work/nolld"
for tool in mktemp rm grep tail dirname cmake g++ make; do ln -s "$(command -v $tool)" "$work/nolld/$tool"; done
cp "$work/bin/id" "$work/nolld/"
printf '#!/bin/sh\necho "install ok installed"\n' > "$work/nolld/dpkg-query"
chmod +x "$work/nolld/dpkg-query"
FAKE_UID=1000 PATH="$work/nolld" "$(command -v bash)" "$work/tree/tools/install-deps.sh" > "$work/out" 2>&1 ||
  fail "a missing lld stopped the build: $(cat "$work/out")"
has "sudo apt-get install lld" "the optional package"
has "the build goes on without it" "why it goes on"

# On a machine with none of the commands, each package is asked for once.
mkdir "$work/bare"
for tool in mktemp rm grep tail dirname; do ln -s "$(command -v $tool)" "$work/bare/$tool"; done
cp "$work/bin/id" "$work/bin/dpkg-query" "$work/bin/apt-get" "$work/bare/"
PATH="$work/bare" "$(command -v bash)" "$work/tree/tools/install-deps.sh" --test > "$work/out" 2>&1
has "Installing: cmake g++ make libncurses-dev lld libgtest-dev python3 universal-ctags tmux strace" "the packages of a bare machine"
twice=$(sed -n 's/^Installing: //p' "$work/out" | tr ' ' '\n' | sort | uniq -d)
[ -z "$twice" ] || fail "asked for twice: $twice"

for pkg in $(sed -n 's/^ *\(\[.*\] && \)\{0,1\}want  *\([^ ]*\) .*/\2/p' "$SOURCE/tools/install-deps.sh"); do
  grep -qw -- "$pkg" "$SOURCE/docs/developing.md" || fail "docs/developing.md does not name the dependency $pkg"
done
for npm_pkg in $(sed -n 's/^ *"\([^"]*\)": "[0-9.]*",\{0,1\}$/\1/p' "$SOURCE/tests/exports/readers/package.json" \
                  "$SOURCE/tests/e2e/png/package.json"); do
  grep -qw -- "$npm_pkg" "$SOURCE/docs/developing.md" || fail "docs/developing.md does not name the npm package $npm_pkg"
done
echo ok
