#!/usr/bin/env bash
# lyricdeck-list.exe --fetch-lyrics under Wine, asking the stand-in LRCLIB on 127.0.0.1 over
# WinHTTP: songs tagged by ffmpeg (one named beyond ASCII, one in a sub-folder) get .lrc files
# holding the service's timed lines, list3.txt pairs them in the Windows form (backslashes,
# CR LF), the query reaches the service percent-encoded as UTF-8, and a second run asks nothing
# (the answers are remembered under %LOCALAPPDATA%).
# Usage: fetch_lyrics.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/lib.sh
source "$scripts/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$scripts/../support/wine.sh"
# shellcheck source=../support/lrclib.sh
source "$scripts/../support/lrclib.sh"
wine_env "$2"
windows_program "$1/lyricdeck-list.exe"
require_tools ffmpeg
at_exit stop_wine
cd "$work"

# A 3 s silent song FILE tagged with title, artist and album.
tagged_song() {
  ffmpeg -v error -f lavfi -i anullsrc=r=8000:cl=mono -t 3 -metadata title="$2" -metadata artist="$3" \
    -metadata album="$4" "$1"
}
mkdir -p "songs/Disc 2"
tagged_song 'songs/Café Lumière.flac' 'Café Lumière' 'Noé & Co' ''
tagged_song 'songs/Disc 2/02 Moon Harbour.wav' 'Moon Harbour' 'Ada Lane' 'Tides'
tagged_song 'songs/Quiet Field.wav' 'Quiet Field' 'Ada Lane' ''
tagged_song 'songs/Unknown.wav' 'Unknown Song' 'Nobody' ''

cat >records.json <<'EOF'
{"records": [
  {"id": 1, "trackName": "Moon Harbour", "artistName": "Ada Lane", "albumName": "Tides", "duration": 3,
   "instrumental": false, "plainLyrics": "Lanterns on the water\nThe harbour sleeps",
   "syncedLyrics": "[00:00.50] Lanterns on the water\n[00:01.80] The harbour sleeps"},
  {"id": 2, "trackName": "Café Lumière", "artistName": "Noé & Co", "albumName": "", "duration": 3,
   "instrumental": false, "plainLyrics": "Une lumière dans la nuit\n光の歌",
   "syncedLyrics": "[00:00.40] Une lumière dans la nuit\n[00:02.00] 光の歌"},
  {"id": 3, "trackName": "Quiet Field", "artistName": "Ada Lane", "albumName": "", "duration": 3,
   "instrumental": false, "plainLyrics": "Only words, no times", "syncedLyrics": null}
]}
EOF
start_lrclib records.json --max-requests 20 --lifetime 60

fetch() {
  timeout -k 5 60 wine "$exe" --fetch-lyrics --server "$lrclib_url" songs </dev/null >printed 2>err ||
    fail "lyricdeck-list.exe ended with $?: $(cat printed err)"
}
fetch

# list3.txt as pairs, lyrics then song, each line ending in CR LF.
[ "$(grep -c $'\r$' songs/list3.txt)" -eq 8 ] && [ "$(wc -l <songs/list3.txt)" -eq 8 ] ||
  note_failure "list3.txt does not hold 8 lines, each ending in CR LF"
tr -d '\r' <songs/list3.txt | paste -d '|' - - >pairs
for pair in 'Café Lumière.lrc|Café Lumière.flac' 'Disc 2\02 Moon Harbour.lrc|Disc 2\02 Moon Harbour.wav'; do
  grep -qxF "$pair" pairs || note_failure "list3.txt does not pair $pair"
done

diff <(printf '[00:00.40]Une lumière dans la nuit\n[00:02.00]光の歌\n') 'songs/Café Lumière.lrc' >&2 ||
  note_failure "Café Lumière.lrc does not hold the service's lines (diff above)"
diff <(printf '[00:00.50]Lanterns on the water\n[00:01.80]The harbour sleeps\n') 'songs/Disc 2/02 Moon Harbour.lrc' >&2 ||
  note_failure "02 Moon Harbour.lrc does not hold the service's lines (diff above)"
for song in 'Quiet Field' Unknown; do
  [ ! -e "songs/$song.lrc" ] || note_failure "$song.lrc was written, though the service has no timed lyrics for it"
done
tr -d '\r' <printed | grep -qxF 'Wrote songs\list3.txt: 4 songs, 2 with lyrics.' ||
  note_failure "lyricdeck-list.exe did not say it wrote a list of 4 songs, 2 with lyrics"
grep -qF 'track_name=Caf%C3%A9%20Lumi%C3%A8re&artist_name=No%C3%A9%20%26%20Co' <(lrclib_requests) ||
  note_failure "the service was not asked for Café Lumière in percent-encoded UTF-8"

asked=$(lrclib_requests | wc -l)
fetch
[ "$(lrclib_requests | wc -l)" -eq "$asked" ] || note_failure "the second run asked the service again: $(lrclib_requests | tail -n +$((asked + 1)))"
diff <(printf '[00:00.40]Une lumière dans la nuit\n[00:02.00]光の歌\n') 'songs/Café Lumière.lrc' >&2 ||
  note_failure "the second run changed Café Lumière.lrc"

((failures == 0)) || { tr -d '\r' <printed; cat err; lrclib_requests; } >&2
end_with_failures
echo "lyricdeck-list.exe fetched over WinHTTP: 2 .lrc files written and paired, $asked requests, none on the second run"
