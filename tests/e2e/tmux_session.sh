# The tmux session the real-terminal tests drive, sourced by them: a server of its own
# (socket sx-test-PID), a session sx, a work folder removed at the end.
#   after sourcing: $program (the program, absolute), $work (the folder), $socket
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed (tools/install-deps.sh installs it)"; exit 1; }

work=$(mktemp -d)
socket="sx-test-$$"
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $1"
  echo "---- screen ----"
  tmux -L "$socket" capture-pane -p -t sx 2>/dev/null
  exit 1
}

# Waits until the screen shows the text (at most about 10 seconds, or $2 tenths).
wait_for() {
  i=0
  while [ $i -lt "${2:-100}" ]; do
    if tmux -L "$socket" capture-pane -p -t sx 2>/dev/null | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

# Starts the session sx anew, ROWS rows high, running COMMAND. Killing the last session
# ends the server, and a new session started while it is going away can meet the dying
# server, so the start is tried again after a moment.
restart_session() {
  tmux -L "$socket" kill-session -t sx >/dev/null 2>&1
  n=0
  while [ $n -lt 10 ]; do
    tmux -L "$socket" -f /dev/null new-session -d -s sx -x 80 -y "$1" "$2" 2>/dev/null && return 0
    sleep 0.3
    n=$((n + 1))
  done
  return 1
}
