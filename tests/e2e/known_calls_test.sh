#!/usr/bin/env bash
# The known-calls database through the real binary: MASTER.SCP in the
# contest folder, --scp FILE and RAVNLOG_SCP; the partial check's panel
# shows the log's calls in white and the known ones in light cyan, checked
# cell by cell from what tmux shows; a file named by the option that cannot
# be read, holds no call or has no name is refused before the screen is
# taken; a damaged file in the folder is named on the main screen and leaves
# the place to the named one.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest
printf '%s\n' "# test calls" DL1ZZ K1DL1 DL1ABC > "$work/master.scp"
printf '%s\n' DL1QQ > "$work/option.scp"
printf '%s\n' DL1EE > "$work/environment.scp"

# Refused before the screen: nothing on the terminal is needed for that.
refused() { # WHAT EXPECTED-MESSAGE COMMAND...
  local what=$1 message=$2 output code
  shift 2
  output=$(cd "$work" && "$@" </dev/null 2>&1)
  code=$?
  [ "$code" = 2 ] || fail "$what: exit code $code, expected 2 ($output)"
  grep -qF -- "$message" <<<"$output" || fail "$what: '$output' lacks '$message'"
}
mv "$work/master.scp" "$work/folder.scp"
refused "missing file" "the call database $work/none.scp cannot be read (No such file or directory)" \
  "$BUILD/ravnlog" --scp "$work/none.scp" TEST
refused "missing file from RAVNLOG_SCP" "cannot be read" env RAVNLOG_SCP="$work/none.scp" "$BUILD/ravnlog" TEST
refused "a folder" "is not a regular file" "$BUILD/ravnlog" --scp "$work" TEST
refused "no file after --scp" "Usage:" "$BUILD/ravnlog" TEST --scp
refused "an empty name" "ravnlog: --scp needs a file name" "$BUILD/ravnlog" --scp "" TEST
refused "an empty name over RAVNLOG_SCP" "ravnlog: --scp needs a file name" \
  env RAVNLOG_SCP="$work/option.scp" "$BUILD/ravnlog" --scp "" TEST
printf '%s\n' "# no calls" > "$work/empty.scp"
refused "a file with no call" "the call database $work/empty.scp holds no call" "$BUILD/ravnlog" --scp "$work/empty.scp" TEST
[ -e "$work/TEST.LOG" ] && fail "a refused start wrote the log"

# The panel after "dl1": the calls of its first column, top down.
panel_after_dl1() {
  tmux_send -l dl1
  tmux_wait_for "$1" 10 || fail "$2: no $1 in the panel: $(tmux_capture)"
}
start_with() { # ENVIRONMENT OPTIONS
  tmux_start "bash --norc -c 'cd $work && exec env $1 $BUILD/ravnlog $2 TEST'"
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "the main screen did not come: $(tmux_capture)"
}
for how in option environment; do
  tmux_stop
  # The option wins over the variable.
  if [ $how = option ]; then
    start_with "RAVNLOG_SCP=$work/environment.scp" "--scp $work/option.scp"
    expected=DL1QQ
  else
    start_with "RAVNLOG_SCP=$work/environment.scp" ""
    expected=DL1EE
  fi
  panel_after_dl1 $expected "$how"
  tmux_send M-w
done
tmux_stop

# The folder's own file wins over the option, whatever the case of its name.
mv "$work/folder.scp" "$work/master.scp"
start_with "" "--scp $work/option.scp"
tmux_send -l dl1abc
tmux_send Enter Enter
tmux_send -l 7
tmux_send Enter
sleep 0.3
panel_after_dl1 DL1ZZ "the folder's file"
screen_has DL1QQ && fail "the option's file was used beside the folder's: $(tmux_capture)"
CELLS=$(tmux_cells)
status=0
check_cell 18 2 "97 44 0 D" "the logged DL1ABC, white on blue"
check_cell 18 7 "97 44 0 C" "the logged DL1ABC's last letter"
check_cell 19 2 "96 44 0 D" "the known DL1ZZ beginning with the text, light cyan on blue"
check_cell 20 2 "96 44 0 K" "the known K1DL1 holding the text further in"
check_cell 21 2 "39 44 0  " "nothing below, blue"
[ $status = 0 ] || fail "panel: $(tmux_capture | sed -n 19,22p)"
tmux_capture | sed -n 19,21p | grep -c DL1ABC | grep -qx 1 || fail "DL1ABC shown twice: $(tmux_capture)"
tmux_stop

# A damaged file in the folder: its refusal reaches the terminal and stays in
# the band/mode panel's last row, white on magenta, and the option's file is
# used in its place.
printf '%s\n' "# no calls" > "$work/master.scp"
start_with "" "--scp $work/option.scp"
tmux_wait_for "master.scp holds no call; not used" 10 || fail "the refusal is not on the screen: $(tmux_capture)"
tmux_capture | sed -n 25p | grep -q "^ 10 master.scp holds no call; not used " ||
  fail "the refusal is not in the panel's last row: $(tmux_capture)"
CELLS=$(tmux_cells)
status=0
check_cell 24 4 "97 45 0 m" "the refusal, white on magenta"
[ $status = 0 ] || fail "refusal's colours: $(tmux_capture | sed -n 25p)"
panel_after_dl1 DL1QQ "the option's file in place of a damaged folder's"
echo ok