#!/usr/bin/env bash
# lyricdeck-list.exe under Wine on a folder of short songs, then lyricdeck.exe on the list it
# wrote: the list in the Windows form (backslashes, CR LF, UTF-8), the summary, and the song the
# player starts with (the sixth) opened first and shown with its lyrics (+mci trace).
# Usage: list_plays.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
# shellcheck source=../support/music_folder.sh
source "$(dirname "$0")/../support/music_folder.sh"
wine_env "$2"
windows_program "$1/lyricdeck-list.exe"
player=$1/lyricdeck.exe
at_exit stop_wine
cd "$work"

write_music_folder "$work"
timeout -k 5 60 wine "$exe" </dev/null >printed 2>err || fail "lyricdeck-list.exe ended with $?: $(cat err)"
diff <(music_folder_summary '\' | sed 's/$/\r/') printed >&2 ||
  note_failure "lyricdeck-list.exe printed other than expected (diff above)"
[ "$(grep -c $'\r$' list3.txt)" -eq 16 ] && [ "$(wc -l <list3.txt)" -eq 16 ] ||
  note_failure "list3.txt does not hold 16 lines, each ending in CR LF"
grep -qxF $'4 Мечта.lrc\r' list3.txt || note_failure "list3.txt does not name 4 Мечта.lrc in UTF-8"
grep -qxF $'Disc 2\\1 Later.wav\r' list3.txt || note_failure "list3.txt does not name Disc 2\\1 Later.wav with a backslash"

start_traced "$player"
shows_first_line() { grep -qF "$first_song_line" out || ! running "$pid"; }
wait_until 30000 shows_first_line || true
stop "$pid"

first_open=$(first_mci_open trace)
[ "$first_open" = 'open "6 Six.wav" type mpegvideo alias music1' ] ||
  note_failure "the player's first open was '$first_open', not of 6 Six.wav"
mci_commands trace | grep -qx '+ play music1' || note_failure "6 Six.wav was not played"
grep -qF "$first_song_line" out || note_failure "the lyric line \"$first_song_line\" was never shown"

((failures == 0)) || head -n 20 out trace >&2
end_with_failures
echo "lyricdeck-list.exe wrote the Windows list; lyricdeck.exe opened 6 Six.wav first and showed its lyrics"
