# Shared by the tmux_*.sh tests (sourced): a private tmux server with one 45 x 4 pane, a
# temporary folder, short WAV files, and polling of what the pane shows.
# shellcheck shell=bash

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed (scripts/setup installs it)"
  exit 77
fi

# No X: keys must come from the terminal, and no window may be touched.
unset DISPLAY WINDOWID TMUX TMUX_PANE
export SHELL=/bin/sh
export LC_ALL=C.UTF-8

work=$(mktemp -d)
socket="lyricdeck-e2e-$(basename "$0" .sh)-$$"

tm() { tmux -L "$socket" -f /dev/null "$@"; }

cleanup() {
  tm kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

now_ms() { date +%s%3N; }

# Starts session $1 running the shell command $2 in $work, in a pane without a status line of
# $3 (45x4 unless given). The pane stays after the command ends so that its last picture can
# still be read.
start_pane() {
  local session=$1 command=$2 want=${3:-45x4}
  tm start-server \; set -g status off \; set -g remain-on-exit on \; set -g history-limit 5000 \; \
    set -g default-shell /bin/sh \; new-session -d -s "$session" -x "${want%x*}" -y "${want#*x}" -c "$work" "$command"
  local size
  size=$(tm display -p -t "$session" '#{pane_width}x#{pane_height}')
  [[ $size == "$want" ]] || fail "pane is $size, not $want"
}

# The four rows of the pane, trailing blanks and blank rows at the end dropped.
picture() { tm capture-pane -p -t "$1"; }

# The pane with all its scrolled-out history.
history() { tm capture-pane -p -J -S - -E - -t "$1"; }

# The expected picture from four rows.
rows() { printf '%s\n' "$1" "$2" "$3" "$4"; }

# Polls every 20 ms until the pane of session $1 shows picture $2, for at most $3 ms.
wait_picture() {
  local session=$1 expected=$2 limit=$3
  local deadline=$(($(now_ms) + limit)) seen
  expected=$(printf '%s' "$expected")
  while :; do
    seen=$(picture "$session")
    [[ $seen == "$expected" ]] && return 0
    if (($(now_ms) > deadline)); then
      printf 'expected picture:\n%s\n---\nlast picture:\n%s\n---\n' "$expected" "$seen"
      fail "picture not shown within $limit ms"
    fi
    sleep 0.02
  done
}

# Polls every 20 ms until the command after $1 (ms) succeeds; fails after $1 ms.
wait_until() {
  local limit=$1
  shift
  local deadline=$(($(now_ms) + limit))
  until "$@"; do
    (($(now_ms) > deadline)) && return 1
    sleep 0.02
  done
  return 0
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/silent_wav.sh"

# Writes list3.txt in $work from pairs of lyrics and media file names.
write_playlist() {
  printf '%s\n' "$@" >"$work/list3.txt"
}
