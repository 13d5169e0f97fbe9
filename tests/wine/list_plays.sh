#!/usr/bin/env bash
# lyricdeck-list.exe under Wine on a folder of short songs, then lyricdeck.exe on the list it
# wrote: the list in the Windows form (backslashes, CR LF, UTF-8), the summary, and the song the
# player starts with (the sixth) opened first and shown with its lyrics (+mci trace).
# Usage: list_plays.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
source "$(dirname "$0")/wine_env.sh" "$2"
start_check "$1/lyricdeck-list.exe" list_plays
player=$1/lyricdeck.exe
cd "$work"
source "$(dirname "$0")/../support/silent_wav.sh"
source "$(dirname "$0")/../support/music_folder.sh"
trap 'timeout 30 wineserver -k 2>/dev/null || true' EXIT

write_music_folder "$work"
timeout -k 5 60 wine "$exe" </dev/null >printed 2>err || fail "lyricdeck-list.exe ended with $?: $(cat err)"
diff <(music_folder_summary '\' | sed 's/$/\r/') printed >&2 || fail "lyricdeck-list.exe printed other than expected (diff above)"
[ "$(grep -c $'\r$' list3.txt)" -eq 16 ] && [ "$(wc -l <list3.txt)" -eq 16 ] ||
  fail "list3.txt does not hold 16 lines, each ending in CR LF"
grep -qxF $'4 Мечта.lrc\r' list3.txt || fail "list3.txt does not name 4 Мечта.lrc in UTF-8"
grep -qxF $'Disc 2\\1 Later.wav\r' list3.txt || fail "list3.txt does not name Disc 2\\1 Later.wav with a backslash"

WINEDEBUG=-all,+mci timeout -k 5 60 wine "$player" </dev/null >out 2>trace &
pid=$!
for _ in $(seq 300); do
  grep -qF "$first_song_line" out && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

first_open=$(mci_commands trace | sed -n 's/^[-+] \(open .*\)/\1/p' | head -n 1)
[ "$first_open" = 'open "6 Six.wav" type mpegvideo alias music1' ] ||
  fail "the player's first open was '$first_open', not of 6 Six.wav"
mci_commands trace | grep -qx '+ play music1' || fail "6 Six.wav was not played"
grep -qF "$first_song_line" out || fail "the lyric line \"$first_song_line\" was never shown"

[ "$failures" -eq 0 ] || { head -n 20 out trace >&2; exit 1; }
echo "lyricdeck-list.exe wrote the Windows list; lyricdeck.exe opened 6 Six.wav first and showed its lyrics"
