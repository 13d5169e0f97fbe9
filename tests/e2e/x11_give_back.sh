#!/usr/bin/env bash
# The terminal window after the player is ended by a signal: its opacity, above state, frame
# hint, frame and size exactly as before the player started, also when Ctrl+M and Ctrl+T had
# changed them, when the window had an opacity and frame hint of its own, and when the
# terminal took the player's request for a 45 x 4 window.
# Usage: x11_give_back.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")

# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
require_tools Xvfb openbox xterm xdotool xprop
start_xvfb
start_openbox
cd "$work"   # no playlist: the player idles with its hotkey watchers running

above() { if is_above; then echo above; else echo normal; fi; }
geometry() { xdotool getwindowgeometry "$window" | grep Geometry; }
# What is given back: opacity, Motif hints, above state, frame and size.
look() {
  printf '%s\n' "$(property _NET_WM_WINDOW_OPACITY)" "$(property _MOTIF_WM_HINTS)" "$(above)" \
    "$(property _NET_FRAME_EXTENTS)" "$(geometry)"
}
looks_as_before() { [[ $(look) == "$before" ]]; }
resized() { [[ $(geometry) != "$before_geometry" ]]; }

# signal | terminal size | the window's own opacity | its own Motif hint (flags, functions,
# decorations, ...)
cases=(
  "INT|80x24||"
  "HUP|45x4|0xcccccccc|2, 0, 1, 0, 0"
  "TERM|45x4|0x80808080|"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r sig size own_opacity own_motif <<<"$entry"
  rm -f go player.pid rc
  title="lyricdeck-give-back-$sig-$$"
  # The shell stays after the player so that the window can still be read.
  xterm -T "$title" -geometry "$size+0+0" -xrm 'XTerm*allowWindowOps: true' \
    -e sh -c 'while [ ! -e go ]; do sleep 0.02; done; sh -c "echo \$\$ >player.pid; exec \"$1\""; echo $? >rc; exec sleep 600' \
    sh "$player" >"$work/xterm-$sig.log" 2>&1 &
  xterm_pid=$!
  stop_at_exit "$xterm_pid"

  wait_until 10000 find_window "$title" || fail "$sig: the terminal window did not appear"
  wait_until 5000 framed || fail "$sig: the window manager did not frame the terminal"
  if [ -n "$own_opacity" ]; then xprop -id "$window" -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY "$own_opacity"; fi
  if [ -n "$own_motif" ]; then xprop -id "$window" -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS "$own_motif"; fi
  before=$(look)
  before_geometry=$(geometry)
  [[ $before == *normal* ]] || fail "$sig: the window starts above others"

  touch go
  wait_until 10000 test -s player.pid || fail "$sig: the player did not start"
  stop_at_exit "$(cat player.pid)"
  wait_until 10000 has_opacity || fail "$sig: the player did not make the window translucent"
  if [[ $size != 45x4 ]]; then
    wait_until 5000 resized || fail "$sig: the terminal did not take the request for a 45 x 4 window"
  fi
  press m
  wait_until 5000 frameless || fail "$sig: Ctrl+M did not remove the frame"
  press t
  wait_until 5000 is_above || fail "$sig: Ctrl+T did not put the window above others"

  kill -s "$sig" "$(cat player.pid)"
  wait_until 5000 test -s rc || fail "$sig: the player did not end"
  [[ $(cat rc) == $((128 + $(kill -l "$sig"))) ]] || fail "$sig: exit status $(cat rc), not ended by SIG$sig"
  # The window manager applies the hints in its own time.
  wait_until 5000 looks_as_before ||
    fail "$sig: the window differs after exit:"$'\n'"$(look)"$'\n---\nbefore:\n'"$before"
  stop "$xterm_pid"
  echo "ok: SIG$sig"
done
echo "PASS"
