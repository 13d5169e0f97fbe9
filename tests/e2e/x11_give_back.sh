#!/usr/bin/env bash
# The terminal window after the player is ended by a signal: its opacity, above state, frame
# hint, frame and size exactly as before the player started, also when Ctrl+M and Ctrl+T had
# changed them, when the window had an opacity and frame hint of its own, and when the
# terminal took the player's request for a 45 x 4 window.
# Usage: x11_give_back.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")

# shellcheck source=x11_lib.sh
source "$(dirname "$0")/x11_lib.sh"
require_tools Xvfb openbox xterm xdotool xprop ps
start_xvfb
start_openbox
cd "$work"   # no playlist: the player idles with its hotkey watchers running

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
  children+=($!)
  xterm_pid=$!

  window=""
  find_window() { window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n1) && [ -n "$window" ]; }
  wait_until 10 find_window || fail "$sig: the terminal window did not appear"
  property() { xprop -id "$window" "$1" 2>/dev/null; }
  above() { property _NET_WM_STATE | grep -q '_NET_WM_STATE_ABOVE' && echo above || echo normal; }
  geometry() { xdotool getwindowgeometry "$window" | grep Geometry; }
  look() {
    printf '%s\n' "$(property _NET_WM_WINDOW_OPACITY)" "$(property _MOTIF_WM_HINTS)" "$(above)" \
      "$(property _NET_FRAME_EXTENTS)" "$(geometry)"
  }
  framed() { property _NET_FRAME_EXTENTS | grep -q '= [0-9]' && ! property _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$'; }
  wait_until 5 framed || fail "$sig: the window manager did not frame the terminal"
  if [ -n "$own_opacity" ]; then xprop -id "$window" -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY "$own_opacity"; fi
  if [ -n "$own_motif" ]; then xprop -id "$window" -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS "$own_motif"; fi
  before=$(look)
  before_geometry=$(geometry)
  [[ $before == *normal* ]] || fail "$sig: the window starts above others"

  touch go
  wait_until 10 test -s player.pid || fail "$sig: the player did not start"
  others+=("$(cat player.pid)")
  has_opacity() { property _NET_WM_WINDOW_OPACITY | grep -q "= $((0x64646464))\$"; }
  wait_until 10 has_opacity || fail "$sig: the player did not make the window translucent"
  if [[ $size != 45x4 ]]; then
    resized() { [[ $(geometry) != "$before_geometry" ]]; }
    wait_until 5 resized || fail "$sig: the terminal did not take the request for a 45 x 4 window"
  fi
  press m
  frameless() { property _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$'; }
  wait_until 5 frameless || fail "$sig: Ctrl+M did not remove the frame"
  press t
  is_above() { [[ $(above) == above ]]; }
  wait_until 5 is_above || fail "$sig: Ctrl+T did not put the window above others"

  kill -s "$sig" "$(cat player.pid)"
  wait_until 5 test -s rc || fail "$sig: the player did not end"
  [[ $(cat rc) == $((128 + $(kill -l "$sig"))) ]] || fail "$sig: exit status $(cat rc), not ended by SIG$sig"
  # The window manager applies the hints in its own time.
  looks_as_before() { [[ $(look) == "$before" ]]; }
  wait_until 5 looks_as_before ||
    fail "$sig: the window differs after exit:"$'\n'"$(look)"$'\n---\nbefore:\n'"$before"
  stop "$xterm_pid"
  echo "ok: SIG$sig"
done
echo "PASS"
