#!/usr/bin/env bash
# lyricdeck-list on a folder of short songs, then the player on the list it wrote: the summary,
# and the song the player starts with (the sixth, by numbers read by value) shows its lyrics.
# Usage: tmux_list_plays.sh PATH_TO_LYRICDECK PATH_TO_LYRICDECK_LIST
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
lister=$(readlink -f "${2:?path to lyricdeck-list}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/music_folder.sh
source "$(dirname "$0")/../support/music_folder.sh"
plain_terminal

write_music_folder "$work"
(cd "$work" && "$lister") >"$work/printed" 2>&1 || fail "lyricdeck-list failed: $(cat "$work/printed")"
diff <(music_folder_summary /) "$work/printed" >&2 || fail "lyricdeck-list printed other than expected (diff above)"
sed -n '11,12p' "$work/list3.txt" | diff <(printf '%s\n' '6 Six.LRC' '6 Six.wav') - >&2 ||
  fail "the sixth entry of list3.txt is not 6 Six (diff above)"

start_pane player "exec '$player'"
wait_picture player "$(rows '' "   $first_song_line" '' '')" 15000
echo "PASS"
