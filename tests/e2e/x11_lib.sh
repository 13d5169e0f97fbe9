# Shared by the x11_* end-to-end scripts: a private X server, polling, and the clean-up of
# every process a script starts. Source it after `set -euo pipefail`.

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup installs it)"
      exit 77
    fi
  done
}

work=$(mktemp -d)
server=""     # Xvfb, stopped last so that no client dies of a lost connection
children=()   # the other processes started by this script
others=()     # started on its behalf (the player inside xterm)
# Dead children stay as zombies until waited for: those count as gone.
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}
stop() {
  local pid left=()
  kill "$@" 2>/dev/null || true
  for _ in $(seq 60); do
    left=()
    for pid in "$@"; do running "$pid" && left+=("$pid"); done
    [ ${#left[@]} -eq 0 ] && break
    sleep 0.05
  done
  [ ${#left[@]} -eq 0 ] || kill -9 "${left[@]}" 2>/dev/null || true
}
cleanup() {
  local pid
  [ $((${#others[@]} + ${#children[@]})) -eq 0 ] || stop "${others[@]}" "${children[@]}"
  [ -z "$server" ] || stop "$server"
  for pid in "${children[@]}" $server; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

now_ms() { local t=${EPOCHREALTIME//[.,]/}; echo $((10#$t / 1000)); }

# Polls every 50 ms up to a deadline: the window manager applies changes in its own time.
wait_until() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Starts Xvfb on a free display number and points DISPLAY at it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  server=$!
  wait_until 10 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WINDOWID
}

# Starts openbox on the display and waits until it manages windows.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  children+=($!)
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  # Ends the script also where `fail` only counts.
  wait_until 10 wm_running || { fail "openbox did not start"; exit 1; }
}

# Ctrl plus key $1, held for 100 ms: the player looks at the keys every 10 ms.
press() {
  xdotool keydown ctrl keydown "$1"
  sleep 0.1
  xdotool keyup "$1" keyup ctrl
}

# The player ignores a second press of the same hotkey within 500 ms of the first.
past_lock_out() { sleep 0.6; }
