#!/usr/bin/env bash
# Keys typed into the player's own terminal on an X display, which sees them too: Return is the
# byte of Ctrl+M but no hotkey, and a hotkey seen both by the X server and through the terminal
# acts once. The player's xterm either names its window (WINDOWID) or shows a tmux pane, which
# has none.
# Usage: x11_terminal_enter.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
require_tools Xvfb openbox xterm xdotool xprop
start_xvfb
start_openbox
export LC_ALL=C.UTF-8
cd "$work"

write_three_songs

# Gives the focus to the terminal titled TITLE; the keys below go to it.
focus() {
  wait_until 10000 find_window "$1" || fail "the terminal '$1' did not appear"
  focused() { xdotool windowactivate "$window" 2>/dev/null; [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
  wait_until 5000 focused || fail "could not give the focus to '$1'"
}

# --- the player's xterm names its window: Return leaves the frame, Ctrl+M still takes it.
title="lyricdeck-enter-$$"
xterm -T "$title" -geometry 45x4+0+0 -xrm 'XTerm*allowWindowOps: true' -e "$player" >xterm.log 2>&1 &
stop_at_exit $!
focus "$title"
wait_until 10000 has_opacity || fail "the player did not make its window translucent"
wait_until 5000 framed || fail "the window starts without a frame"
xdotool key --delay 0 Return
past_lock_out
framed || fail "Return typed into the player's xterm took the frame away"
xdotool key --delay 0 Return Return
past_lock_out
framed || fail "Return typed twice into the player's xterm took the frame away"
press m
wait_until 5000 frameless || fail "Ctrl+M typed into the player's xterm did not take the frame"
echo "ok: xterm with WINDOWID"

# --- an xterm showing a tmux pane: the pane has no WINDOWID, the keys reach the player both
# from the X server and through the terminal.
start_pane player "'$player'"
wait_picture player "$(song 2)" 15000
xterm -T "tmux-$$" -geometry 45x4+0+200 -e "${tmux_command[@]}" attach -t player >tmux-xterm.log 2>&1 &
stop_at_exit $!
focus "tmux-$$"

# key | picture afterwards
cases=(
  "Return|$(song 2)"
  "ctrl+Right|$(song 0)"
  "ctrl+Left|$(song 2)"
  "ctrl+m|$(rows '' '' '   song 2' '')"
)
for entry in "${cases[@]}"; do
  key=${entry%%|*}
  expected=${entry#*|}
  xdotool key --delay 0 "$key"
  acted_once player "$expected" "$key"
  echo "ok: $key in tmux"
done
echo "PASS"
