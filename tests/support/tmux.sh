# shellcheck shell=bash disable=SC2154 # $work comes from lib.sh
# A private tmux server, its socket in $work, and the pictures of its panes. Sourced after lib.sh.
require_tools tmux

# A check may itself run inside tmux: its server is not ours.
unset TMUX TMUX_PANE
tmux_conf=$work/tmux.conf
printf '%s\n' 'set -g status off' 'set -g remain-on-exit on' 'set -g history-limit 5000' \
  'set -g default-shell /bin/sh' >"$tmux_conf"
# The command that reaches this server, also for a client that another program starts.
tmux_command=(tmux -S "$work/tmux.sock" -f "$tmux_conf")
tm() { "${tmux_command[@]}" "$@"; }
stop_tmux() { tm kill-server 2>/dev/null || true; }
at_exit stop_tmux

# The player in a plain UTF-8 terminal: no X display to take keys from, no window to touch.
plain_terminal() {
  unset DISPLAY WINDOWID
  export LC_ALL=C.UTF-8
}

# Starts session SESSION running the shell command COMMAND in $work, in a pane of WIDTHxHEIGHT
# (45x4 unless given) without a status line. The pane stays after the command ends, so that its
# last picture can still be read.
start_pane() {
  local session=$1 command=$2 want=${3:-45x4} size
  tm new-session -d -s "$session" -x "${want%x*}" -y "${want#*x}" -c "$work" "$command"
  size=$(tm display -p -t "$session" '#{pane_width}x#{pane_height}')
  [[ $size == "$want" ]] || fail "pane $session is $size, not $want"
}

# The rows the pane of SESSION shows, trailing blanks and blank rows at the end dropped.
picture() { tm capture-pane -p -t "$1"; }

# The pane of SESSION with all its scrolled-out history.
history() { tm capture-pane -p -J -S - -E - -t "$1"; }

# A picture of four rows.
rows() { printf '%s\n' "$1" "$2" "$3" "$4"; }

# True when the pane of SESSION shows exactly PICTURE; leaves what it shows in $seen.
shows_picture() {
  seen=$(picture "$1")
  [[ $seen == "$2" ]]
}

# Waits until the pane of SESSION shows PICTURE, for at most MS milliseconds; fails otherwise,
# showing both pictures.
wait_picture() {
  local session=$1 expected limit=$3 seen=""
  expected=$(printf '%s' "$2")
  wait_until "$limit" shows_picture "$session" "$expected" && return 0
  printf 'expected picture:\n%s\n---\nlast picture:\n%s\n---\n' "$expected" "$seen" >&2
  fail "picture not shown within $limit ms"
}

# Three silent 30 s songs in $work whose lyrics show one line each, "song N"; playback starts at
# entry 2. `song N` is the picture of song N.
write_three_songs() {
  local n
  for n in 0 1 2; do
    printf '[00:00.10]song %s\n' "$n" >"$work/s$n.lrc"
    write_wav "$work/s$n.wav" 30000
  done
  write_playlist s0.lrc s0.wav s1.lrc s1.wav s2.lrc s2.wav
}
song() { rows '' "   song $1" '' ''; }

# Ctrl+Right and Ctrl+Left in each encoding that terminals send, from song 2 of
# write_three_songs: how the key is sent | the song shown afterwards.
terminal_switch_keys=(
  "key C-Right|0"
  "hex 1b 5b 31 3b 35 43|1"
  "hex 1b 4f 63|2"
  "hex 1b 5b 35 43|0"
  "key C-Left|2"
  "hex 1b 5b 31 3b 35 44|1"
  "hex 1b 4f 64|0"
  "hex 1b 5b 35 44|2"
)

# Sends one key of such a table to the pane of SESSION: "key NAME" as tmux names it, "hex BYTES"
# as raw bytes, "x KEYS" through the X server (xdotool).
send_key() {
  local session=$1 how=$2 bytes
  case $how in
    key\ *) tm send-keys -t "$session" "${how#key }" ;;
    hex\ *) read -ra bytes <<<"${how#hex }"; tm send-keys -t "$session" -H "${bytes[@]}" ;;
    x\ *) xdotool key --delay 0 "${how#x }" ;;
  esac
}

# Sends each key of such a table to the pane of SESSION and checks that it switched to the song
# the table names, once.
each_switches_once() {
  local session=$1 entry how
  shift
  for entry in "$@"; do
    how=${entry%|*}
    send_key "$session" "$how"
    acted_once "$session" "$(song "${entry#*|}")" "$how"
    echo "ok: $how"
  done
}

# Waits until the pane of SESSION shows PICTURE, then checks it still does once the watchers
# looked again (the song switch 1000 ms later, the window hotkeys 500 ms): WHAT acted once.
acted_once() {
  local session=$1 expected=$2 what=$3
  wait_picture "$session" "$expected" 5000
  sleep 1.1
  [[ $(picture "$session") == "$expected" ]] || fail "$what acted more than once: $(picture "$session")"
}
