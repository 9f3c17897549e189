#!/usr/bin/env bash
# The usage text, whose --export lines the exports' table fills in: --help
# and -h print it to standard output with exit code 0; a command line
# refused for its shape prints the reason, if any, and the text to standard
# error with exit code 2; an unknown export format or option prints the
# reason alone.
set -u
BUILD=$(cd "${1:?build directory}" && pwd) || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no folder $work"

cat > usage <<'EOF'
Usage: ravnlog [--rig HOST[:PORT]] [--scp FILE] [CONTEST]
       ravnlog --export cabrillo|adif CONTEST
       ravnlog --report CONTEST
       ravnlog --check CONTEST
       ravnlog --repair CONTEST
       ravnlog --keys | --help | --version

A contest log for short-wave listeners. CONTEST names the contest's files
CONTEST.PAR and CONTEST.LOG in the current folder (at most 8 characters);
without it the stored contests are listed and a name is asked for.
The prefix list is ZOVIDA.DAT in the current folder, else the installed one.

  --export cabrillo|adif CONTEST  write CONTEST.CBR or CONTEST.ADI from the
                                  stored log and print the file's name
  --report CONTEST  write CONTEST.HTM, the contest at a glance (score, rate,
                    multipliers, bands) as one page for any browser, and
                    print the file's name; the logger may have it open
  --check CONTEST   print the log check: calls likely misheard (with the
                    calls they probably were, by MASTER.SCP and the log),
                    unique calls, repeats, the multiplier check sheet and
                    entries outside the contest's period
  --repair CONTEST  cut a CONTEST.LOG whose last record is torn to its whole
                    records, keeping the file as it was in CONTEST.LOG.torn
  --rig HOST[:PORT]  follow the band and mode of the receiver behind a
                     Hamlib rigctld at HOST (port 4532 unless given);
                     also from RAVNLOG_RIG, which the option overrides
  --scp FILE  the known contest calls (a MASTER.SCP) shown beside the log's
              own while a call is typed, when the folder has no MASTER.SCP;
              also from RAVNLOG_SCP, which the option overrides
  --keys      print the code of every key pressed (Ctrl-C ends)
  --help      this text
  --version   the version
EOF

# check WANT_STATUS WANT_OUT WANT_ERR ARGUMENTS...: the run's exit status,
# standard output and standard error, byte for byte (files of this folder).
check() {
  local status=$1 out=$2 err=$3
  shift 3
  "$BUILD/ravnlog" "$@" > got.out 2> got.err < /dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "ravnlog $*: exit status $got"
  cmp -s got.out "$out" || fail "ravnlog $*: standard output: $(cat got.out)"
  cmp -s got.err "$err" || fail "ravnlog $*: standard error: $(cat got.err)"
}
: > empty
check 0 usage empty --help
check 0 usage empty -h
for args in "--report" "--report A B" "--check" "--check A B" "--repair" "--repair A B" "--rig" "--scp"; do
  # shellcheck disable=SC2086
  check 2 empty usage $args
done
with_reason() { { printf '%s\n' "$1"; cat usage; } > reason; }
with_reason "ravnlog: --export needs a format (cabrillo or adif) and a contest name"
check 2 empty reason --export
with_reason "ravnlog: --export needs a format (cabrillo or adif) before the contest name"
check 2 empty reason --export TEST
with_reason "ravnlog: --export needs a contest name after the format"
check 2 empty reason --export adif
with_reason "ravnlog: --export needs only a format and a contest name"
check 2 empty reason --export adif TEST X
printf 'ravnlog: unknown option -x (ravnlog --help shows the usage)\n' > reason
check 2 empty reason -x
printf 'ravnlog: unknown export format foo (cabrillo or adif)\n' > reason
check 2 empty reason --export foo TEST
[ "$(ls)" = "$(printf 'empty\ngot.err\ngot.out\nreason\nusage')" ] || fail "written: $(ls)"
echo ok
