#!/usr/bin/env bash
# A playlist entry whose media file does not exist: the player says so in the terminal and
# keeps running.
# Usage: tmux_missing_media.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

write_playlist gone.lrc gone.wav
printf '[00:00.10]never shown\n' >"$work/gone.lrc"

start_pane player "exec '$player'"
message_shown() { [[ $(history player) == *'无法打开文件！'* ]]; }
wait_until 10000 message_shown || fail "no failure message; the pane shows: $(history player | tail -n 4)"
[[ $(history player) != *'never shown'* ]] || fail "lyrics of a song that could not be opened were shown"
sleep 0.5
[[ $(tm display -p -t player '#{pane_dead}') == 0 ]] || fail "the player ended"
echo "PASS"
