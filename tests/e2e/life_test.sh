#!/usr/bin/env bash
# A whole life of a new contest through the real terminal, started as
# `make run` starts it (no contest name, the shipped prefix list in a fresh
# folder): the chooser, the setup form, the help, the clock dialog, two
# entries, Alt-X and yes. Afterwards the files hold what was typed and the
# shell's prompt is back on a normal terminal.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt")

# `make run` itself, pointed at this build and at the fresh folder; it
# copies the shipped prefix list in.
cat > "$work/run.sh" <<EOS
cd "$work"
stty -g > before.stty
make -s -C "$SOURCE" run BUILD="$BUILD" BUILD_TYPE="$build_type" CONTEST_DIR="$work"
echo "exit=\$?"
stty -g > after.stty
EOS

step() { tmux_wait_for "$1" "${2:-10}" || fail "no \"$1\" on the screen: $(tmux_capture)"; }

tmux_start "bash --norc -i"
tmux_send "bash $work/run.sh" Enter

step "Enter file name (max. 8 char) :" 120
[ -f "$work/ZOVIDA.DAT" ] || fail "make run did not copy the prefix list"
tmux_send "test" Enter
step "C  A  L  L      :"
tmux_send "sp5abc" Enter
step "3. MIX"
tmux_send "3" Enter
tmux_send "jan kowalski" Enter "krakow" Enter Enter
setup_to_log
tmux_send "dl1abc" Enter Enter "7" Enter
sleep 0.5
tmux_send "g3xyz" Enter Enter "12" Enter
sleep 0.5
tmux_send M-x
step "Are you sure ?"
tmux_send "y"
step "exit=0" 20

screen=$(tmux_capture)
echo "$screen" | grep -q "STATISTICS" && fail "the program's screen is still there: $screen"
[ "$(echo "$screen" | grep -v '^$' | tail -n 1)" = "\$" ] || fail "no shell prompt after the program: $screen"
cmp -s "$work/before.stty" "$work/after.stty" || fail "stty settings changed"

[ -f "$work/test.PAR" ] || fail "no test.PAR: $(ls "$work")"
[ -f "$work/test.LOG" ] || fail "no test.LOG: $(ls "$work")"
par=$(tr -d '\r' < "$work/test.PAR")
[ "$(echo "$par" | sed -n 1p)" = "SP5ABC" ] || fail "call in test.PAR: $par"
[ "$(echo "$par" | sed -n 2p)" = "MIX" ] || fail "mode in test.PAR: $par"
[ "$(echo "$par" | sed -n 3p)" = "JAN KOWALSKI" ] || fail "operator in test.PAR: $par"
[ "$(echo "$par" | sed -n 6p)" = "SINGLE-OP" ] || fail "class in test.PAR: $par"
[ "$(echo "$par" | sed -n 8p)" = "FALSE" ] || fail "DBASE in test.PAR: $par"
ticks=$(echo "$par" | sed -n 7p)
[ "$ticks" -gt 0 ] 2>/dev/null || fail "no work time counted: $par"
[ "$(wc -c < "$work/test.LOG")" -eq 132 ] || fail "test.LOG is not two entries: $(wc -c < "$work/test.LOG")"
grep -q "DL1ABC" "$work/test.LOG" || fail "DL1ABC is not in the log"
grep -q "G3XYZ" "$work/test.LOG" || fail "G3XYZ is not in the log"
echo "ok"
