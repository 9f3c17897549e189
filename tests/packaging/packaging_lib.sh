# Shared opening of the packaging tests: BUILD and SOURCE as CTest passes
# them, a fresh folder $work that goes when the script ends, and $tree, the
# release tree that packaging.run_build_test makes inside BUILD for the others.
fail() { echo "FAIL: $*" >&2; exit 1; }

packaging_open() {
  BUILD=$(cd "${1:?build directory}" && pwd) || fail "no build directory $1"
  SOURCE=$(cd "${2:?source directory}" && pwd) || fail "no source directory $2"
  [ -f "$BUILD/CMakeCache.txt" ] || fail "$BUILD is not a build tree"
  tree=$BUILD/packaging-tree
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# make in the source folder at low priority and with few jobs: the
# timing-sensitive terminal tests run beside it.
quiet_make() { nice -n 10 make -C "$SOURCE" --no-print-directory JOBS=4 "$@"; }
