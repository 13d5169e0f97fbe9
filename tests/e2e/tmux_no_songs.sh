#!/usr/bin/env bash
# A folder whose list3.txt is missing, is a folder, or names no song: the window says why in one
# line, and the line stays (also after Ctrl+M, which redraws the screen a row lower).
# Usage: tmux_no_songs.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

# case | how the folder is made | the line
cases=(
  "missing|:|无法打开 list3.txt！"
  "folder|mkdir list3.txt|无法打开 list3.txt！"
  "one line|printf 'a.lrc\n' >list3.txt|list3.txt 里没有歌曲！"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name make line <<<"$entry"
  folder=$work/${name// /_}
  mkdir "$folder"
  (cd "$folder" && eval "$make")
  session=${name// /_}
  tm new-session -d -s "$session" -x 45 -y 4 -c "$folder" "exec '$player'"
  wait_picture "$session" "$(rows '' "   $line" '' '')" 5000
  sleep 1
  shows_picture "$session" "$(rows '' "   $line" '' '')" || fail "$name: the line did not stay; the pane shows: $seen"
  tm send-keys -t "$session" C-m
  wait_picture "$session" "$(rows '' '' "   $line" '')" 3000
  [[ $(tm display -p -t "$session" '#{pane_dead}') == 0 ]] || fail "$name: the player ended"
done
echo "PASS"
