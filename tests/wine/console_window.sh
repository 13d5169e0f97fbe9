#!/usr/bin/env bash
# lyricdeck.exe in a real Wine console window (wineconsole) under Xvfb and openbox: the window
# calls and hotkeys of the Windows build against Wine's own Win32. Checks the opacity after
# start, Ctrl+T (above, then not), Ctrl+M (Motif hints changed, then given back), and
# Ctrl+Right / Ctrl+Left (the +mci trace closes the current alias, opens and plays the next or
# previous entry).
# Usage: console_window.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
require_tools Xvfb openbox xdotool xprop
windows_program "$1/lyricdeck.exe"

# Three long silent songs; playback starts at the sixth entry, which in a list of three is the
# third ("carol").
start_console_player

# --- opacity: set at start, before the playlist is read
wait_until 20000 has_opacity || note_failure "opacity 0x64646464 not set after start: $(property _NET_WM_WINDOW_OPACITY)"
echo "opacity: $(property _NET_WM_WINDOW_OPACITY)"

# The song has started before any key is pressed: its open and play are in the trace.
playing() { mci_commands trace | grep -qxF '+ play music1'; }
wait_until 20000 playing || note_failure "the first song never played: $(mci_commands trace | head -n 5)"

# --- Ctrl+T: always on top, then not
not_above || note_failure "the window starts above others: $(property _NET_WM_STATE)"
press_in_console t
wait_until 5000 is_above || note_failure "Ctrl+T did not put the window above others: $(property _NET_WM_STATE)"
echo "after Ctrl+T: $(property _NET_WM_STATE)"
past_lock_out
press_in_console t
wait_until 5000 not_above || note_failure "a second Ctrl+T did not take the window down: $(property _NET_WM_STATE)"
echo "after Ctrl+T again: $(property _NET_WM_STATE)"

# --- Ctrl+M: the frame goes and comes back. Wine draws a layered window's caption itself
# (_NET_FRAME_EXTENTS stays 0), so the Motif hints it asks of the window manager show it.
hints() { property _MOTIF_WM_HINTS; }
framed_hints=$(hints)
[[ $framed_hints == *=* ]] || note_failure "the window has no Motif hints: $framed_hints"
hints_changed() { [ "$(hints)" != "$framed_hints" ]; }
hints_back() { [ "$(hints)" = "$framed_hints" ]; }
press_in_console m
wait_until 5000 hints_changed || note_failure "Ctrl+M did not change the window's Motif hints: $(hints)"
echo "Motif hints: $framed_hints; after Ctrl+M: $(hints)"
past_lock_out
press_in_console m
wait_until 5000 hints_back || note_failure "a second Ctrl+M did not give the Motif hints back: $(hints)"

# --- Ctrl+Right / Ctrl+Left: the current alias closed, the next or previous entry opened and
# played under a fresh alias, in that order.
commands_after() { mci_commands trace | tail -n +$((mark + 1)) | sed -n 's/^+ //p'; }
in_order() {
  commands_after | awk -v a="$1" -v b="$2" -v c="$3" '
    $0 == a && n == 0 { n = 1 } $0 == b && n == 1 { n = 2 } $0 == c && n == 2 { n = 3 } END { exit n != 3 }'
}
# $1 key, $2 alias closed, $3 file opened, $4 its alias.
switches() {
  # The watcher rests 1000 ms after each switch and takes no key meanwhile.
  sleep 1.1
  mark=$(mci_commands trace | wc -l)
  press_in_console "$1"
  if ! wait_until 10000 in_order "close $2" "open \"$3\" type mpegvideo alias $4" "play $4"; then
    note_failure "Ctrl+$1 did not close $2, then open $3 as $4 and play it; commands after the key:"
    commands_after | grep -v position >&2 || true
    return
  fi
  echo "after Ctrl+$1: $(commands_after | grep -v position | tr '\n' ';')"
}
switches Right music1 alpha.wav music2
switches Left music2 carol.wav music3

end_with_failures
echo "lyricdeck.exe in a Wine console window: opacity, Ctrl+T, Ctrl+M, Ctrl+Right and Ctrl+Left as expected"
