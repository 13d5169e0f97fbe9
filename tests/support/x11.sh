# shellcheck shell=bash disable=SC2154 # $work comes from lib.sh
# A private X server and window manager, the player's hotkeys, and what the window manager shows
# of a window. Sourced after lib.sh; each script names the tools it needs with require_tools.

xvfb_pid=""

# Starts Xvfb with one screen of WIDTHxHEIGHTxDEPTH (640x480x24 unless given) on a free display
# number and points DISPLAY at it. Registered first, it is stopped last: no client of it dies of
# a lost connection.
# shellcheck disable=SC2120 # the screen size is optional
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-640x480x24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  stop_at_exit "$xvfb_pid"
  wait_until 10000 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset WINDOWID
  # Xvfb names its display a moment before every client can reach it (seen when stale sockets
  # of other servers lie in /tmp/.X11-unix), so the first client waits until one gets through.
  wait_until 10000 xdpyinfo_answers || fail "Xvfb on $DISPLAY takes no client: $(cat "$work/xvfb.log")"
}

xdpyinfo_answers() { xdpyinfo >/dev/null 2>&1; }

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts openbox on the display and waits until it manages windows.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  stop_at_exit $!
  wait_until 10000 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Ctrl plus key KEY, held for 200 ms: well past the player's 10 ms polls, also under Wine.
press() {
  xdotool keydown ctrl keydown "$1"
  sleep 0.2
  xdotool keyup "$1" keyup ctrl
}

# The player ignores a second press of the same hotkey within 500 ms of the first.
past_lock_out() { sleep 0.6; }

# True once a window titled exactly TITLE exists; its id is then in $VARIABLE ($window unless
# given).
window=""
find_window() {
  local id
  id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ] || return 1
  printf -v "${2:-window}" '%s' "$id"
}

# Property NAME of $window as xprop prints it.
property() { xprop -id "$window" "$1" 2>/dev/null; }

# The opacity the player gives its window, 0x64646464.
has_opacity() { property _NET_WM_WINDOW_OPACITY | grep -q "= $((0x64646464))\$"; }

is_above() { property _NET_WM_STATE | grep -q '_NET_WM_STATE_ABOVE'; }
# The state is known (the window manager has set it) and not above.
not_above() { property _NET_WM_STATE | grep -q '^_NET_WM_STATE(ATOM) =' && ! is_above; }

frameless() { property _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$'; }
framed() { property _NET_FRAME_EXTENTS | grep -q '= [0-9]' && ! frameless; }
