#!/usr/bin/env bash
# lyricdeck-list.exe and lyricdeck.exe under Wine on songs that carry their lyrics only in their
# tags (an "id3 " chunk in each WAV file, USLT in UTF-16): the list names each song as its own
# lyrics file, and the player shows the tagged lines on time.
# Usage: tagged_songs.sh WINDOWS_BUILD_DIR RUN_DIR PATH_TO_TAG_SONG
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
windows_program "$1/lyricdeck-list.exe"
player=$1/lyricdeck.exe
tag_song=$(readlink -f "${3:?path to tag_song}")
at_exit stop_wine
cd "$work"

write_wav plain.wav 4000
for song in '1 Dawn' '2 Tide'; do
  printf '[ti:%s]\r\n[00:00.30]%s in its tags\r\n[00:01.30]%s, line two\r\n' "$song" "$song" "$song" >lyrics.txt
  "$tag_song" wav-uslt plain.wav "$song.wav" lyrics.txt
done
rm plain.wav lyrics.txt

timeout -k 5 60 wine "$exe" </dev/null >printed 2>err || fail "lyricdeck-list.exe ended with $?: $(cat err)"
diff <(printf 'Wrote .\\list3.txt: 2 songs, 0 with lyrics, 2 with lyrics in their tags.\r\n') printed >&2 ||
  note_failure "lyricdeck-list.exe printed other than expected (diff above)"
diff <(printf '%s\r\n' '1 Dawn.wav' '1 Dawn.wav' '2 Tide.wav' '2 Tide.wav') list3.txt >&2 ||
  note_failure "list3.txt does not name the songs as their own lyrics files (diff above)"

# The player starts at the sixth entry, which in a list of two is the second song.
start_traced "$player"
shows() { grep -qF "$1" out || ! running "$pid"; }
wait_until 30000 shows '2 Tide in its tags' || true
first=$(now_ms)
wait_until 5000 shows '2 Tide, line two' || true
elapsed=$(($(now_ms) - first))
stop "$pid"

grep -qF '2 Tide in its tags' out || note_failure "the first tagged line was never shown"
if grep -qF '2 Tide, line two' out; then
  ((elapsed >= 600 && elapsed <= 2000)) || note_failure "the second line came $elapsed ms after the first, not about 1000"
else
  note_failure "the second tagged line was never shown"
fi
mci_commands trace | grep -qx '+ open "2 Tide.wav" type mpegvideo alias music1' || note_failure "2 Tide.wav was not opened first"
mci_commands trace | grep -qx '+ play music1' || note_failure "2 Tide.wav was not played"

((failures == 0)) || head -n 20 out trace >&2
end_with_failures
echo "lyricdeck-list.exe listed the tagged songs; lyricdeck.exe showed their lines $elapsed ms apart"
