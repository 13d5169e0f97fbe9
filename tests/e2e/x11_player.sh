#!/usr/bin/env bash
# Drives the real player in an xterm under Xvfb and openbox, and checks what the window
# manager and the screen show after the hotkeys.
# Usage: x11_player.sh CHECK PATH_TO_LYRICDECK
#   (CHECK: opacity, topmost, frame, next_song, quick_taps)
set -euo pipefail

check=${1:?check name}
player=${2:?path to lyricdeck}

# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
require_tools Xvfb openbox xterm xdotool xprop

# A tap far shorter than one 10 ms poll: the keys go down in order and up in reverse order,
# back to back (xdotool waits 12 ms after each key unless told not to).
tap() {
  local down=() up=() key
  for key in "$@"; do
    down+=(keydown --delay 0 "$key")
    up=(keyup --delay 0 "$key" "${up[@]}")
  done
  xdotool "${down[@]}" "${up[@]}"
}

# --- the X server and the window manager
start_xvfb
start_openbox

# --- a short playlist: two silent songs; playback starts at the sixth entry, which in a
# list of two is the second ("bravo")
cd "$work"
write_wav alpha.wav 30000
write_wav bravo.wav 30000
printf '[00:00.20]alpha opens\n[00:01.00]alpha goes on\n' >alpha.lrc
printf '[00:00.20]bravo opens\n[00:01.00]bravo goes on\n' >bravo.lrc
write_playlist alpha.lrc alpha.wav bravo.lrc bravo.wav

# --- the player in its terminal; the terminal logs what the player writes
title="lyricdeck-e2e-$$"
xterm -T "$title" -geometry 45x4+0+0 -xrm 'XTerm*allowWindowOps: true' -l -lf "$work/screen.log" \
  -e sh -c 'echo $$ >"$1"; exec "$2"' sh "$work/player.pid" "$player" >"$work/xterm.log" 2>&1 &
stop_at_exit $!
wait_until 10000 test -s "$work/player.pid" || fail "xterm did not start the player"
stop_at_exit "$(cat "$work/player.pid")"

wait_until 10000 find_window "$title" || fail "the player's terminal window did not appear"

# Opacity is the player's first act: once it shows, the hotkey watchers run.
wait_until 10000 has_opacity || fail "opacity 0x64646464 not set at start: $(property _NET_WM_WINDOW_OPACITY)"

shows() { grep -aq "$1" "$work/screen.log"; }
times_shown() { grep -ao "$1" "$work/screen.log" | wc -l; }

wait_for_first_song() {
  wait_until 15000 shows 'bravo opens' ||
    fail "the first song's lyrics never appeared (is media playback available?): $(tr -c '[:print:]\n' '.' <"$work/screen.log" | tail -c 300)"
  shows 'alpha' && fail "the second entry showed before any key was pressed"
  return 0
}

# The keys go to another window: the hotkeys must not depend on the focus.
focus_elsewhere() {
  xterm -T "other-$$" -geometry 20x4+300+200 -e sleep 600 >"$work/other.log" 2>&1 &
  stop_at_exit $!
  other=""
  wait_until 10000 find_window "other-$$" other || fail "the second terminal did not appear"
  focused_other() { xdotool windowactivate "$other" 2>/dev/null; [ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]; }
  wait_until 5000 focused_other || fail "could not give the focus to the second terminal"
}

case "$check" in
  opacity)
    ;;
  topmost)
    not_above || fail "the window starts above others: $(property _NET_WM_STATE)"
    press t
    wait_until 5000 is_above || fail "Ctrl+T did not put the window above others: $(property _NET_WM_STATE)"
    past_lock_out
    press t
    wait_until 5000 not_above || fail "a second Ctrl+T did not take the window down: $(property _NET_WM_STATE)"
    ;;
  frame)
    wait_until 5000 framed || fail "the window starts without a frame: $(property _NET_FRAME_EXTENTS)"
    press m
    wait_until 5000 frameless || fail "Ctrl+M did not remove the frame: $(property _NET_FRAME_EXTENTS)"
    past_lock_out
    press m
    wait_until 5000 framed || fail "a second Ctrl+M did not restore the frame: $(property _NET_FRAME_EXTENTS)"
    ;;
  next_song)
    wait_for_first_song
    focus_elsewhere
    press Right
    wait_until 10000 shows 'alpha opens' || fail "Ctrl+Right with the focus elsewhere did not switch to the next song"
    ;;
  quick_taps)
    wait_for_first_song
    focus_elsewhere
    # A letter tapped while Ctrl is held: one action, as if the letter had been held.
    xdotool keydown ctrl
    tap t
    xdotool keyup ctrl
    wait_until 5000 is_above || fail "a quick T under a held Ctrl did not put the window above others"
    past_lock_out
    is_above || fail "one quick Ctrl+T toggled the window twice: $(property _NET_WM_STATE)"
    # The whole chord tapped: Ctrl is down only between two polls, and all three watchers ask
    # for it.
    tap ctrl t
    wait_until 5000 not_above || fail "a quick Ctrl+T chord did not take the window down: $(property _NET_WM_STATE)"
    past_lock_out
    not_above || fail "one quick Ctrl+T chord toggled the window twice: $(property _NET_WM_STATE)"
    # Left is the track switcher's second question in its poll, after a second look at Ctrl.
    # The switcher rests for a second after a switch; a second switch would show the other
    # song's first line again.
    tap ctrl Left
    wait_until 10000 shows 'alpha opens' || fail "a quick Ctrl+Left chord did not switch to the song before"
    bravo_shown=$(times_shown 'bravo opens')
    sleep 1.5
    [ "$(times_shown 'bravo opens')" -eq "$bravo_shown" ] || fail "one quick Ctrl+Left switched songs twice"
    alpha_shown=$(times_shown 'alpha opens')
    tap ctrl Right
    more_bravo() { [ "$(times_shown 'bravo opens')" -gt "$bravo_shown" ]; }
    wait_until 10000 more_bravo || fail "a quick Ctrl+Right chord did not switch to the song after"
    sleep 1.5
    [ "$(times_shown 'alpha opens')" -eq "$alpha_shown" ] || fail "one quick Ctrl+Right switched songs twice"
    tap ctrl m
    wait_until 5000 frameless || fail "a quick Ctrl+M chord did not remove the frame: $(property _NET_FRAME_EXTENTS)"
    ;;
  *)
    fail "unknown check '$check'"
    ;;
esac
echo "PASS: $check"
