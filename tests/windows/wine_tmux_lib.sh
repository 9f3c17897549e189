# The tmux tests of ravnlog.exe under Wine: tmux_lib.sh with the program
# started through Wine in the prefix of this test run.
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/tmux_lib.sh"

WINE=/usr/lib/wine/wine64

# wine_open BUILD SOURCE: tmux_open, the Wine prefix of the run in
# $WINEPREFIX; exit 77 (skipped) when Wine cannot run here.
wine_open() {
  tmux_open "$@"
  WINEPREFIX=$(cat "${RAVN_WINE_PREFIX_FILE:-/nonexistent}" 2>/dev/null) || WINEPREFIX=none
  case $WINEPREFIX in
  none*|"") echo "skipped: no Wine prefix for this run (${WINEPREFIX#none: })"; exit 77 ;;
  esac
  export WINEPREFIX WINEDEBUG=-all
  [ -f "$BUILD/ravnlog.exe" ] || fail "no $BUILD/ravnlog.exe"
}

# wine_start ARGS...: `ravnlog.exe ARGS` in $work as the pane's own process;
# its exit status goes to $work/exit.status.
wine_start() {
  rm -f "$work/exit.status"
  tmux_start "bash --norc -c 'cd $work && WINEPREFIX=$WINEPREFIX WINEDEBUG=-all $WINE $BUILD/ravnlog.exe $*; echo \$? > $work/exit.status'"
}

# exe_start: `ravnlog.exe TEST` until the log window's header is on the screen.
exe_start() {
  wine_start TEST
  tmux_wait_for "BAND═UTC══CALL" 30 || fail "the main screen did not come: $(tmux_capture)"
}

# The process of ravnlog.exe: the Wine process that runs it, a child of the
# pane's shell.
exe_pid() { pgrep -P "$(tmux_pane_pid)" -f 'ravnlog\.exe' | head -n 1; }

# Home and End as xterm sends them: Wine's console does not know tmux's own
# ESC [ 1 ~ and ESC [ 4 ~.
send_home() { tmux_send -l $'\e[H'; }
send_end() { tmux_send -l $'\e[F'; }

# log_calls: the call of every record of TEST.LOG (66 bytes each; the call is
# a string[14] at byte 21), one a line.
log_calls() {
  local size records k
  size=$(wc -c < "$work/TEST.LOG")
  records=$((size / 66))
  for ((k = 0; k < records; k++)); do
    dd if="$work/TEST.LOG" bs=1 skip=$((k * 66 + 21)) count=15 2>/dev/null |
      perl -ne 'my $n = ord(substr($_, 0, 1)); print substr($_, 1, $n), "\n"'
  done
}
