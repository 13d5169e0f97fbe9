#!/usr/bin/env bash
# lyricdeck.exe in a real Wine console window (wineconsole) under Xvfb and openbox: the window
# calls and hotkeys of the Windows build against Wine's own Win32. Checks the opacity after
# start, Ctrl+T (above, then not), Ctrl+M (Motif hints changed, then given back), and
# Ctrl+Right / Ctrl+Left (the +mci trace closes the current alias, opens and plays the next or
# previous entry).
# Usage: console_window.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
source "$scripts/../e2e/x11_lib.sh"
rmdir "$work"
source "$scripts/wine_env.sh" "$2"
require_tools Xvfb openbox xdotool xprop
start_check "$1/lyricdeck.exe" console_window
source "$scripts/../support/silent_wav.sh"
source "$scripts/wineconsole_lib.sh"

# Wine's processes outlive wineconsole: end every process of this prefix before the X server.
trap 'timeout 30 wineserver -k 2>/dev/null || true; cleanup' EXIT

start_xvfb
start_openbox

# Three long silent songs; playback starts at the sixth entry, which in a list of three is the
# third ("carol").
cd "$work"
for song in alpha bravo carol; do
  write_wav "$song.wav" 60000
  printf '[00:00.20]%s opens\n' "$song" >"$song.lrc"
  printf '%s.lrc\n%s.wav\n' "$song" "$song" >>list3.txt
done

WINEDEBUG=-all,+mci wineconsole "$exe" >console.out 2>trace &
children+=($!)

wait_until 30 find_window || { fail "no console window of class conhost.exe appeared"; exit 1; }
property() { xprop -id "$window" "$1" 2>/dev/null; }

# A second press of the same hotkey within 500 ms of the first is ignored.
past_lock_out() { sleep 0.6; }

# --- opacity: set at start, before the playlist is read
has_opacity() { property _NET_WM_WINDOW_OPACITY | grep -q "= $((0x64646464))\$"; }
wait_until 20 has_opacity || fail "opacity 0x64646464 not set after start: $(property _NET_WM_WINDOW_OPACITY)"
echo "opacity: $(property _NET_WM_WINDOW_OPACITY)"

# The song has started before any key is pressed: its open and play are in the trace.
playing() { mci_commands trace | grep -qxF '+ play music1'; }
wait_until 20 playing || fail "the first song never played: $(mci_commands trace | head -n 5)"

# --- Ctrl+T: always on top, then not
is_above() { property _NET_WM_STATE | grep -q '_NET_WM_STATE_ABOVE'; }
not_above() { property _NET_WM_STATE | grep -q '^_NET_WM_STATE(ATOM) =' && ! is_above; }
not_above || fail "the window starts above others: $(property _NET_WM_STATE)"
press t
wait_until 5 is_above || fail "Ctrl+T did not put the window above others: $(property _NET_WM_STATE)"
echo "after Ctrl+T: $(property _NET_WM_STATE)"
past_lock_out
press t
wait_until 5 not_above || fail "a second Ctrl+T did not take the window down: $(property _NET_WM_STATE)"
echo "after Ctrl+T again: $(property _NET_WM_STATE)"

# --- Ctrl+M: the frame goes and comes back. Wine draws a layered window's caption itself
# (_NET_FRAME_EXTENTS stays 0), so the Motif hints it asks of the window manager show it.
hints() { property _MOTIF_WM_HINTS; }
framed_hints=$(hints)
[[ $framed_hints == *=* ]] || fail "the window has no Motif hints: $framed_hints"
hints_changed() { [ "$(hints)" != "$framed_hints" ]; }
hints_back() { [ "$(hints)" = "$framed_hints" ]; }
press m
wait_until 5 hints_changed || fail "Ctrl+M did not change the window's Motif hints: $(hints)"
echo "Motif hints: $framed_hints; after Ctrl+M: $(hints)"
past_lock_out
press m
wait_until 5 hints_back || fail "a second Ctrl+M did not give the Motif hints back: $(hints)"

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
  press "$1"
  if ! wait_until 10 in_order "close $2" "open \"$3\" type mpegvideo alias $4" "play $4"; then
    fail "Ctrl+$1 did not close $2, then open $3 as $4 and play it; commands after the key:"
    commands_after | grep -v position >&2 || true
    return
  fi
  echo "after Ctrl+$1: $(commands_after | grep -v position | tr '\n' ';')"
}
switches Right music1 alpha.wav music2
switches Left music2 carol.wav music3

[ "$failures" -eq 0 ] || exit 1
echo "lyricdeck.exe in a Wine console window: opacity, Ctrl+T, Ctrl+M, Ctrl+Right and Ctrl+Left as expected"
