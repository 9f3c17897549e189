#!/usr/bin/env bash
# make fuzz: every fuzz target of BUILD for SECONDS, all at once, each on a
# scratch copy of its seed corpus (fuzz/corpus/NAME stays as committed).
# A crash, a sanitizer report or a hang fails the run; the input that did
# it is kept as BUILD/fuzz-findings/NAME/crash-... to replay with
#   BUILD/NAME_fuzz BUILD/fuzz-findings/NAME/crash-...
set -u
build=$(cd "${1:?build directory}" && pwd) || exit 1
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

names=()
for target in "$build"/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target" _fuzz)
  names+=("$name")
  mkdir -p "$scratch/$name" "$build/fuzz-findings/$name"
  # Leaks are not looked for: a run ended by a run-time error leaves the
  # program's blocks as the end of a process would.
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name/" \
    "$scratch/$name" "$here/corpus/$name" > "$scratch/$name.log" 2>&1 &
  pids+=($!)
done
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets in $build" >&2; exit 1; }

status=0
for i in "${!names[@]}"; do
  name=${names[i]}
  if wait "${pids[i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$name.log")
    echo "fuzz $name: ${runs:-?} runs in $seconds s, no fault"
  else
    status=1
    echo "FAIL: fuzz $name found a fault:" >&2
    grep -v '^#\|^INFO\|^stat::' "$scratch/$name.log" | tail -n 40 >&2
  fi
done
exit "$status"
