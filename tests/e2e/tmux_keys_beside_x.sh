#!/usr/bin/env bash
# A terminal with no window of its own on the X display (tmux, screen, ssh -X, a Wayland
# terminal): DISPLAY names a private Xvfb, WINDOWID is unset, and the keys typed into the pane
# switch the song, in each encoding terminals use, once per press; a key pressed on the X
# display itself still switches too.
# Usage: tmux_keys_beside_x.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
require_tools Xvfb xdotool
start_xvfb
export LC_ALL=C.UTF-8

write_three_songs

# tmux gives its panes the server's environment: DISPLAY set, WINDOWID not.
start_pane player "'$player'"
wait_picture player "$(song 2)" 15000

# The terminal's encodings, then the same keys through X: each switches once.
each_switches_once player "${terminal_switch_keys[@]}" "x ctrl+Right|0" "x ctrl+Left|2"
echo "PASS"
