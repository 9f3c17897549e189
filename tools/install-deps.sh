#!/usr/bin/env bash
# Installs what ravnlog needs, when it is missing.
#   tools/install-deps.sh           running the log (make run, make install)
#   tools/install-deps.sh --test    also the tests (make test, make test-asan)
#   tools/install-deps.sh --bench   also the benchmarks (make bench)
#   tools/install-deps.sh --fuzz    also the fuzz targets (make fuzz)
#   tools/install-deps.sh --deb     also the Debian package (make deb)
#   tools/install-deps.sh --windows also the Windows cross-build (make windows)
# As root it installs the Debian packages itself; otherwise it names them.
# When an install fails it says which package or registry it could not reach.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
  ""|--run|--test|--bench|--fuzz|--deb|--windows) ;;
  *) echo "usage: tools/install-deps.sh [--run|--test|--bench|--fuzz|--deb|--windows]" >&2; exit 2 ;;
esac

log=$(mktemp)
trap 'rm -f "$log"' EXIT

have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Each dependency: the Debian package, and a command that shows it is there.
need=()
want() { "${@:2}" || need+=("$1"); }

# Running: the compiler, the build tools, the wide-character curses library
# and the linker that lays the functions out.
want cmake          have_cmd cmake
want g++            have_cmd g++
want make           have_cmd make
want libncurses-dev have_pkg libncurses-dev
want lld            have_cmd ld.lld            # the logger's functions laid out in the order a session runs them
if [ "$mode" = --test ]; then
  want libgtest-dev   have_pkg libgtest-dev      # the unit tests
  want python3        have_cmd python3           # the layering check
  want universal-ctags have_pkg universal-ctags  # what the layering check reads of declarations
  want tmux           have_cmd tmux              # the whole-program tests
  want strace         have_cmd strace            # the folder-sync test, no connection without a receiver
  want mandoc         have_cmd mandoc            # the man page lint
  want dpkg-dev       have_cmd dpkg-shlibdeps    # the package test
  want lintian        have_cmd lintian           # the package test's checks of the .deb
  want hamradio-files have_pkg hamradio-files    # the country file for the converter tests
  want nodejs         have_cmd node              # the ADIF readers (npm packages)
  want npm            have_cmd npm
  want trustedqsl     have_pkg trustedqsl        # a Cabrillo reader
  want tlf            have_cmd tlf               # another Cabrillo reader
  want locales        have_pkg locales           # a Latin-2 locale for the character test
  want libhamlib-utils have_cmd rigctld          # the receiver link tests
  want kitty-terminfo have_pkg kitty-terminfo    # the terminfo entry of kitty (xterm-kitty)
  want chromium       have_cmd chromium          # the report in a real browser
  want googletest     have_pkg googletest        # its source, cross-built for the Windows tests
  want wine64         have_cmd /usr/lib/wine/wine64 # the Windows tests run under Wine
  want xvfb           have_cmd Xvfb              # Wine's console window, on an X server of its own
  want xdotool        have_cmd xdotool           # keys typed into that window (XTEST)
  want python3-xlib   have_pkg python3-xlib      # its close (WM_DELETE_WINDOW)
  want imagemagick    have_cmd import            # its pictures
fi
if [ "$mode" = --test ] || [ "$mode" = --windows ] || [ "$mode" = --bench ]; then
  want g++-mingw-w64-x86-64-posix have_cmd x86_64-w64-mingw32-g++-posix # the Windows cross-build
fi
if [ "$mode" = --bench ]; then
  want libbenchmark-dev have_pkg libbenchmark-dev
  want strace           have_cmd strace          # system calls per key of the whole program
  want hamradio-files   have_pkg hamradio-files  # the known-calls database of the whole program
  want valgrind         have_cmd valgrind        # the instructions of a key (callgrind)
  want python3          have_cmd python3         # make function-order reads callgrind's dumps
  want wine64           have_cmd /usr/lib/wine/wine64 # the Windows program's keys, under Wine
fi
if [ "$mode" = --fuzz ]; then
  want clang              have_cmd clang++            # the compiler of libFuzzer
  want libclang-rt-14-dev have_pkg libclang-rt-14-dev # libFuzzer and the sanitizers' run-time
fi
[ "$mode" = --deb ] && want dpkg-dev have_cmd dpkg-shlibdeps

# What the build does better with but can go without: one who cannot
# install it is told so, and the build goes on.
optional=" lld "
is_optional() { [[ $optional == *" $1 "* ]]; }
only_optional() { local pkg; for pkg in "$@"; do is_optional "$pkg" || return 1; done; }

if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ] || ! have_cmd apt-get; then
    echo "Missing packages: ${need[*]}"
    echo "Install them with: sudo apt-get install ${need[*]}"
    only_optional "${need[@]}" || exit 1
    echo "(lld only lays the logger's functions out: the build goes on without it)"
    need=()
  fi
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >"$log" 2>&1 ||
    echo "install-deps: apt-get update failed, trying the package lists at hand: $(tail -n 1 "$log")" >&2
  if ! apt-get install -y -qq "${need[@]}" >"$log" 2>&1; then
    # One at a time, to name the packages that could not be had.
    failed=()
    for pkg in "${need[@]}"; do
      if ! apt-get install -y -qq "$pkg" >"$log" 2>&1; then
        failed+=("$pkg")
        echo "install-deps: could not install $pkg: $(grep -E '^(E|Err):' "$log" | tail -n 1)" >&2
      fi
    done
    if [ ${#failed[@]} -gt 0 ]; then
      echo "install-deps: not to be had from the Debian archive (apt sources): ${failed[*]}" >&2
      only_optional "${failed[@]}" || exit 1
    fi
  fi
fi

# From the npm registry: the independent ADIF readers of the export tests and
# the PNG reader of the report's browser test.
for folder in tests/exports/readers tests/e2e/png; do
  if [ "$mode" = --test ] && [ -f $folder/package.json ] && [ ! -d $folder/node_modules ]; then
    if ! (cd $folder && { npm ci --silent --no-audit --no-fund ||
                          npm install --silent --no-audit --no-fund; }) >"$log" 2>&1; then
      registry=$(npm config get registry 2>/dev/null || echo "the npm registry")
      echo "install-deps: could not get the npm packages of $folder from $registry:" >&2
      if grep -qE 'npm (ERR|error)' "$log"; then grep -E 'npm (ERR|error)' "$log" | head -n 3 >&2; else tail -n 3 "$log" >&2; fi
      rm -rf $folder/node_modules
      exit 1
    fi
  fi
done
exit 0
