# Shared pieces of the tmux tests: a private tmux server, keys in, screen out.
TMUX_SOCKET="ravn-$$-$RANDOM"

fail() { echo "FAIL: $*" >&2; exit 1; }

tmux_require() {
  if ! command -v tmux >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq tmux >/dev/null || fail "could not install tmux"
    else
      fail "tmux is missing: sudo apt-get install tmux"
    fi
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

tmux_stop() { tmux -L "$TMUX_SOCKET" kill-server >/dev/null 2>&1 || true; }

tmux_send() { tmux -L "$TMUX_SOCKET" send-keys -t t "$@"; }

tmux_capture() { tmux -L "$TMUX_SOCKET" capture-pane -t t -p "$@"; }

# tmux_wait_for TEXT SECONDS: until TEXT is on the screen.
tmux_wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    tmux_capture | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

tmux_pane_pid() { tmux -L "$TMUX_SOCKET" display-message -t t -p '#{pane_pid}'; }
