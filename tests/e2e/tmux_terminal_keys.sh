#!/usr/bin/env bash
# Hotkeys typed into the terminal when there is no X: Ctrl+Right / Ctrl+Left in the encodings
# terminals use switch the song, plain keys do not, Ctrl+M (Enter) toggles the frame layout
# once per press, and Ctrl+C ends the player with the terminal as it was.
# Usage: tmux_terminal_keys.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

write_three_songs

start_pane player "trap : INT; stty -g >before; '$player'; echo \$? >rc; stty -g >after; exec sleep 60"
wait_picture player "$(song 2)" 15000

each_switches_once player "${terminal_switch_keys[@]}"

# Keys that are not hotkeys: the arrows without Ctrl, Ctrl+Shift+Right, and plain text. The song
# stays and nothing is echoed.
tm send-keys -t player Right Left
tm send-keys -t player -H 1b 5b 31 3b 36 43
tm send-keys -t player -l 'hello'
sleep 0.5
picture=$(picture player)
[[ $picture == "$(song 2)" ]] || fail "plain keys changed the picture to: $picture"

# Ctrl+M hides the frame, which gives the window one more row: the line moves down one row.
# A second press 600 ms later (the hotkey waits 500 ms) brings it back.
tm send-keys -t player C-m
wait_picture player "$(rows '' '' '   song 2' '')" 2000
sleep 0.6
[[ $(picture player) == "$(rows '' '' '   song 2' '')" ]] || fail "one Ctrl+M acted twice"
tm send-keys -t player Enter
wait_picture player "$(song 2)" 2000
echo "ok: Ctrl+M"

tm send-keys -t player C-c
wait_until 5000 test -s "$work/after" || fail "Ctrl+C did not end the player"
[[ $(cat "$work/rc") == 130 ]] || fail "exit status $(cat "$work/rc") after Ctrl+C, expected 130"
[[ $(cat "$work/after") == "$(cat "$work/before")" ]] || fail "terminal settings differ after Ctrl+C"
[[ $(tm display -p -t player '#{cursor_flag}') == 1 ]] || fail "the cursor is still hidden after Ctrl+C"
echo "PASS"
