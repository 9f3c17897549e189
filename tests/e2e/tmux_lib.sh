# Shared pieces of the tmux tests: a private tmux server, keys in, screen out.
TMUX_SOCKET="ravn-$$-$RANDOM"

fail() { echo "FAIL: $*" >&2; exit 1; }

# tmux_open BUILD SOURCE: the opening of every script. BUILD (made absolute)
# and SOURCE as CTest passes them, tmux at hand, and a fresh folder $work
# that goes, with the tmux server, when the script ends.
tmux_open() {
  BUILD=$(cd "${1:?build directory}" && pwd) || fail "no build directory $1"
  SOURCE=${2:?source directory}
  tmux_require
  work=$(mktemp -d)
  trap tmux_close EXIT
}

# Killing the server hangs up on a program still running, which then saves
# its files: the folder goes once it is done.
tmux_close() {
  tmux_stop
  for _ in 1 2 3 4 5 6 7 8 9 10; do rm -rf "$work" 2>/dev/null && [ ! -e "$work" ] && break; sleep 0.2; done
}

# The contest TEST in $work: a small prefix list (SP home, DL, G, OK, K) and
# TEST.PAR of SP9XYZ in CW, its address ADDRESS (default KRAKOW).
write_contest() {
  printf '%s\r\n' "*# test prefix list" "0 SP   ,SP,SQ,SR,SN,SO,3Z,HF," \
    "1 DL   ,DL,DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DM," "1 G    ,G,M,2E," "1 OK   ,OK,OL," "3 K    ,K,W,N,AA," \
    > "$work/ZOVIDA.DAT"
  printf '%s\r\n' SP9XYZ CW "JAN KOWALSKI" "${1:-KRAKOW}" "" SINGLE-OP 0 FALSE > "$work/TEST.PAR"
}

# ravnlog_start [--status]: `ravnlog TEST` in $work as the pane's own process
# (the pane's pid is the program's), until the log window's header is on the
# screen. With --status a shell runs it instead and keeps its exit status in
# $work/exit.status for tmux_exit_status (tmux itself does not always know it).
ravnlog_start() {
  rm -f "$work/exit.status"
  if [ "${1:-}" = --status ]; then
    tmux_start "bash --norc -c 'cd $work && $BUILD/ravnlog TEST; echo \$? > $work/exit.status'"
  else
    tmux_start "bash --norc -c 'cd $work && exec $BUILD/ravnlog TEST'"
  fi
  tmux_wait_for "BAND═UTC══CALL" 20 || fail "the main screen did not come: $(tmux_capture)"
}

tmux_require() {
  if ! command -v tmux >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq tmux >/dev/null || fail "could not install tmux"
    else
      fail "tmux is missing: sudo apt-get install tmux"
    fi
  fi
}

# True where strace is there and may trace (some containers forbid ptrace).
can_strace() { command -v strace >/dev/null 2>&1 && strace -o /dev/null true 2>/dev/null; }

# Ends a test that needs strace with a note where it cannot run.
strace_require() {
  if ! can_strace; then
    echo "skipped: strace is missing or may not trace here"
    exit 0
  fi
}

# tmux_start COMMAND [TERM]: a detached 80 x 25 session running COMMAND.
tmux_start() {
  local term=${2:-xterm-256color}
  tmux -L "$TMUX_SOCKET" -f /dev/null new-session -d -s t -x 80 -y 25 \
    "env TERM=$term LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' $1" || fail "tmux did not start"
  tmux -L "$TMUX_SOCKET" set -g escape-time 10 >/dev/null
  tmux -L "$TMUX_SOCKET" set -g remain-on-exit on >/dev/null
}

# Waits for the server to be gone: a session started while it is still
# going down would go down with it.
tmux_stop() {
  tmux -L "$TMUX_SOCKET" kill-server >/dev/null 2>&1 || return 0
  wait_until 5 tmux_server_gone || true
}
tmux_server_gone() { ! tmux -L "$TMUX_SOCKET" list-sessions >/dev/null 2>&1; }

tmux_send() { tmux -L "$TMUX_SOCKET" send-keys -t t "$@"; }

tmux_capture() { tmux -L "$TMUX_SOCKET" capture-pane -t t -p "$@"; }

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# fails when it has not within SECONDS times RAVN_WAIT_SCALE (default 3): a
# machine loaded by a parallel test run or the sanitizers is slow, and only a
# failing wait pays for the margin.
wait_until() {
  local limit=$(($1 * ${RAVN_WAIT_SCALE:-3})) i
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# process_gone PID: the process has ended (a zombie no longer counts as running).
process_gone() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
  case $state in Z*) return 0 ;; *) return 1 ;; esac
}

screen_has() { tmux_capture | grep -qF -- "$1"; }
screen_lacks() { ! screen_has "$1"; }
file_filled() { [ -s "$1" ]; }

# log_size: the bytes of $work/TEST.LOG (0 when there is none); log_size_is N.
log_size() { if [ -f "$work/TEST.LOG" ]; then stat -c %s "$work/TEST.LOG"; else echo 0; fi; }
log_size_is() { [ "$(log_size)" = "$1" ]; }

# clock_seconds: the time in the main screen's corner (TIME - HH:MM:SS) as
# seconds of the day; fails while it is not there.
clock_seconds() {
  local time
  time=$(tmux_capture | sed -n '1s/.*TIME -  *\([0-2][0-9]\):\([0-5][0-9]\):\([0-5][0-9]\).*/\1 \2 \3/p')
  [ -n "$time" ] || return 1
  set -- $time
  echo $((10#$1 * 3600 + 10#$2 * 60 + 10#$3))
}

# clock_past START SECONDS: the corner shows at least SECONDS after START.
clock_past() {
  local now
  now=$(clock_seconds) || return 1
  [ $(((now - $1 + 86400) % 86400)) -ge "$2" ]
}

# wait_run_time SECONDS: until the corner clock, which the timer tick
# draws, has moved on by SECONDS + 1 from now: the program has taken more
# than SECONDS seconds of ticks (its work time counts them).
wait_run_time() {
  local start
  wait_until 10 clock_seconds >/dev/null || fail "no clock in the corner: $(tmux_capture | sed -n 1p)"
  start=$(clock_seconds)
  wait_until $(($1 + 10)) clock_past "$start" $(($1 + 1)) || fail "the clock stood at $(tmux_capture | sed -n 1p)"
}

# tmux_wait_for TEXT SECONDS: until TEXT is on the screen.
tmux_wait_for() { wait_until "${2:-10}" screen_has "$1"; }

# tmux_wait_gone TEXT SECONDS: until TEXT is no longer on the screen.
tmux_wait_gone() { wait_until "${2:-5}" screen_lacks "$1"; }

tmux_pane_value() { tmux -L "$TMUX_SOCKET" display-message -t t -p "$1" 2>/dev/null; }

pane_dead() { [ "$(tmux_pane_value '#{pane_dead}')" = 1 ]; }

# cursor_on_row ROW: the pane's cursor is on ROW (0-based).
cursor_on_row() { [ "$(tmux_pane_value '#{cursor_y}')" = "$1" ]; }

# tmux_wait_ended SECONDS: until the pane's program has ended (the pane stays).
tmux_wait_ended() { wait_until "${1:-5}" pane_dead; }

# tmux_exit_status: the exit status of a program started by
# `ravnlog_start --status`.
tmux_exit_status() {
  if wait_until 5 file_filled "$work/exit.status"; then cat "$work/exit.status"; else echo unknown; fi
}

# check_cell ROW COLUMN "FG BG ACS CHARACTER" WHAT: compares one cell of
# $CELLS (from tmux_cells); a mismatch is reported, prefixed by $CHECK_CONTEXT
# when set, and sets status=1 so that a script can report every cell.
check_cell() {
  local got
  got=$(grep -E "^$1 $2 " <<<"$CELLS" | cut -d' ' -f3-)
  if [ "$got" != "$3" ]; then
    echo "FAIL: ${CHECK_CONTEXT:+$CHECK_CONTEXT: }$4 at row $1 column $2: got '$got', expected '$3'" >&2
    status=1
  fi
}

# tmux_cells: one line per cell, "row column fg bg acs character" (0-based)
# from capture-pane -e; fg/bg as the SGR numbers tmux gives (39/49 default,
# cN for colour N of 256), acs 1 inside SO..SI (the line-drawing set).
tmux_cells() {
  tmux_capture -e | perl -CS -ne '
    BEGIN { $fg = 39; $bg = 49; $acs = 0; }
    chomp; $row = $. - 1; $column = 0;
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        @codes = split /;/, $1; @codes = (0) unless @codes;
        while (@codes) {
          $code = shift @codes;
          if ($code == 0) { $fg = 39; $bg = 49; }
          elsif (($code >= 30 && $code <= 37) || ($code >= 90 && $code <= 97) || $code == 39) { $fg = $code; }
          elsif (($code >= 40 && $code <= 47) || ($code >= 100 && $code <= 107) || $code == 49) { $bg = $code; }
          elsif ($code == 38) { shift @codes; $fg = "c" . shift @codes; }
          elsif ($code == 48) { shift @codes; $bg = "c" . shift @codes; }
        }
      } elsif (s/^\x0e//) { $acs = 1; }
      elsif (s/^\x0f//) { $acs = 0; }
      elsif (s/^(.)//) { print "$row $column $fg $bg $acs $1\n"; $column++; }
    }'
}

tmux_pane_pid() { tmux_pane_value '#{pane_pid}'; }

# write_cabrillo: PRINTLOG typed on the log screen, its dialog answered
# (receiver, antenna, operator, club, address), up to the note that the
# .CBR is written.
write_cabrillo() {
  tmux_send -l PRINTLOG
  tmux_send Enter
  tmux_wait_for "C O N T E S T   L O G   P R I N T" 10 || fail "no Cabrillo dialog: $(tmux_capture)"
  local answer
  for answer in "IC-R75" "DIPOLE" "SP9XYZ" "SP DX CLUB" "sp9xyz@example.org"; do
    tmux_send -l "$answer"
    tmux_send Enter
    sleep 0.2
  done
  tmux_wait_for "CABRILLO LOG OK -> TEST.CBR !" 10 || fail "no Cabrillo note: $(tmux_capture)"
}

# setup_to_log: the rest of a new contest's setup after the station address,
# from the category to the log screen (help read, GMT accepted). Each step
# waits through the script's own step().
setup_to_log() {
  step "2. MULTI-OP"
  tmux_send Enter
  step "Ctrl/Enter to accept..."
  tmux_send C-j
  step "C O M M A N D S"
  tmux_send Escape
  step "GMT OK?"
  tmux_send Enter
  sleep 0.2
  tmux_send Enter
  step "STATISTICS"
  sleep 0.3
}
