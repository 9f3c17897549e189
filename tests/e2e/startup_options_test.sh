#!/usr/bin/env bash
# Ways out before a contest is open: Esc at the contest-name prompt ends the
# program as the setup form's Esc does (nothing written), and an argument
# that begins with - and is no option, an export format that does not exist,
# an export without its format or contest (refused with what is missing),
# or a report of no contest or of a name no contest can have, is refused
# with exit code 2 (no contest of that name, no page).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest

# run ARGUMENTS...: ravnlog in a pane, its exit status and standard error kept.
run() {
  rm -f "$work/status" "$work/err"
  tmux_start "bash --norc -c 'cd $work && $BUILD/ravnlog $* 2> err; echo \$? > status; sleep 30'"
}
status_of() { wait_until 5 file_filled "$work/status" && cat "$work/status"; }
only_the_contest() {
  local extra
  extra=$(cd "$work" && ls | grep -vxF -e ZOVIDA.DAT -e TEST.PAR -e status -e err)
  [ -z "$extra" ] || fail "$1: written: $extra"
}

run
tmux_wait_for "Enter file name (max. 8 char) :" 10 || fail "no contest-name prompt: $(tmux_capture)"
tmux_send "new"
sleep 0.2
tmux_send Escape
[ "$(status_of)" = 0 ] || fail "Esc at the prompt: exit status $(cat "$work/status" 2>/dev/null): $(tmux_capture)"
screen_has "Program aborted by user..." || fail "Esc at the prompt: $(tmux_capture)"
only_the_contest "Esc at the prompt"
tmux_stop

# arguments, then what standard error must say
CASES=(
  "-x"                  "ravnlog: unknown option -x (ravnlog --help shows the usage)"
  "-V"                  "ravnlog: unknown option -V (ravnlog --help shows the usage)"
  "TEST -x"             "ravnlog: unknown option -x (ravnlog --help shows the usage)"
  "--export foo TEST"   "ravnlog: unknown export format foo (cabrillo or adif)"
  "--report"            "Usage: ravnlog [--rig HOST[:PORT]] [--scp FILE] [CONTEST]"
  "--report TEST TEST"  "Usage: ravnlog [--rig HOST[:PORT]] [--scp FILE] [CONTEST]"
  "--report A.B"        "ravnlog: \"A.B\" is not a contest name (its first 8 characters are used; none may be a blank or one of ( ) * + , . / : ; < = > ? [ \\ ])"
  "--export"            "ravnlog: --export needs a format (cabrillo or adif) and a contest name"
  "--export TEST"       "ravnlog: --export needs a format (cabrillo or adif) before the contest name"
  "--export adif"       "ravnlog: --export needs a contest name after the format"
  "--export adif TEST X" "ravnlog: --export needs only a format and a contest name"
)
for ((i = 0; i < ${#CASES[@]}; i += 2)); do
  run "${CASES[i]}"
  got=$(status_of) || fail "ravnlog ${CASES[i]} did not end: $(tmux_capture)"
  [ "$got" = 2 ] || fail "ravnlog ${CASES[i]}: exit status $got"
  [ "$(head -n 1 "$work/err")" = "${CASES[i + 1]}" ] || fail "ravnlog ${CASES[i]}: $(cat "$work/err")"
  # An unknown option is told in one line; the usage is --help's.
  case ${CASES[i + 1]} in
    *"unknown option"*) [ "$(wc -l < "$work/err")" = 1 ] || fail "ravnlog ${CASES[i]}: $(cat "$work/err")" ;;
  esac
  only_the_contest "ravnlog ${CASES[i]}"
  tmux_stop
done
echo "ok"
