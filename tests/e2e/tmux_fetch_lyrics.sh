#!/usr/bin/env bash
# lyricdeck-list --fetch-lyrics against a stand-in LRCLIB over a small library of tagged songs:
# only songs without lyrics are asked, by their tags; each found song gets a .lrc with the
# service's lines (below the data folder when its own folder cannot be written, where the next
# run finds it too); the player shows a fetched song on time.
# Usage: tmux_fetch_lyrics.sh PATH_TO_LYRICDECK PATH_TO_LYRICDECK_LIST
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
lister=$(readlink -f "${2:?path to lyricdeck-list}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/lrclib.sh
source "$(dirname "$0")/../support/lrclib.sh"
require_tools ffmpeg
plain_terminal

music=$work/music
mkdir -p "$music/Read Only"
# A silent song of 3.5 s with tags: FILE TITLE ARTIST [ALBUM] [more ffmpeg options...]
song() {
  local file=$1 title=$2 artist=$3 album=${4:-}
  shift 4 || shift $#
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i anullsrc=r=44100:cl=mono -t 3.5 \
    -metadata title="$title" -metadata artist="$artist" ${album:+-metadata album="$album"} "$@" "$file"
}
song "$music/1 Dawn.flac" 'Dawn' 'Harbour Lights' 'Low Water'
song "$music/2 Ebb.m4a" 'Ebb & Flow' 'Harbour Lights' 'Not Their Album'
song "$music/3 Unknown.ogg" 'Unheard' 'Nobody'
song "$music/4 Tagged.opus" 'Tagged' 'Harbour Lights' '' -metadata lyrics='[00:00.30]in its tags'
song "$music/5 Beside.m4a" 'Beside' 'Harbour Lights'
printf '[00:00.30]beside the song\n' >"$music/5 Beside.lrc"
song "$music/6 Six.flac" 'Six' 'Harbour Lights' 'Low Water'
song "$music/Read Only/1 Kept.ogg" 'Kept' 'Harbour Lights'

cat >"$work/records.json" <<'JSON'
{"records": [
 {"id": 1, "trackName": "Dawn", "artistName": "Harbour Lights", "albumName": "Low Water", "duration": 3.5,
  "instrumental": false, "plainLyrics": "Dawn breaks", "syncedLyrics": "[00:00.30] Dawn breaks\n[00:01.30] "},
 {"id": 2, "trackName": "Ebb & Flow", "artistName": "Harbour Lights", "albumName": "Low Water", "duration": 4,
  "instrumental": false, "plainLyrics": null, "syncedLyrics": "[00:00.30] Ebb & flow\n[00:01.30] "},
 {"id": 3, "trackName": "Six", "artistName": "Harbour Lights", "albumName": "Low Water", "duration": 3.5,
  "instrumental": false, "plainLyrics": null, "syncedLyrics": "[00:00.30] Six, fetched\n[00:01.30] Six, line two\n[00:03.00] "},
 {"id": 4, "trackName": "Kept", "artistName": "Harbour Lights", "albumName": null, "duration": 3.5,
  "instrumental": false, "plainLyrics": null, "syncedLyrics": "[00:00.30] Kept apart"},
 {"id": 5, "trackName": "Tagged", "artistName": "Harbour Lights", "albumName": null, "duration": 3.5,
  "instrumental": false, "plainLyrics": null, "syncedLyrics": "[00:00.30] must not be asked"}
]}
JSON
start_lrclib "$work/records.json" --max-requests 50 --lifetime 60

# A folder that cannot be written: root writes anywhere, so the lister runs as nobody then.
as_user=()
chmod 555 "$music/Read Only"
if ((EUID == 0)); then
  require_tools setpriv
  chmod 777 "$music" && chmod o+rx "$work" && chmod -R o+r "$music"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
mkdir -p "$work/home" && chmod 777 "$work/home"
export XDG_DATA_HOME=$work/home/data XDG_CACHE_HOME=$work/home/cache
(cd "$music" && "${as_user[@]}" "$lister" --fetch-lyrics --server "$lrclib_url") >"$work/printed" 2>&1 ||
  fail "lyricdeck-list failed: $(cat "$work/printed")"
cat "$work/printed"

kept="$XDG_DATA_HOME/lyricdeck/lyrics$music/Read Only/1 Kept.lrc"
expect_file() {
  diff <(printf '%s\n' "${@:2}") "$1" >&2 || note_failure "$1 holds other than expected (diff above)"
}
expect_file "$music/1 Dawn.lrc" '[00:00.30]Dawn breaks' '[00:01.30]'
expect_file "$music/2 Ebb.lrc" '[00:00.30]Ebb & flow' '[00:01.30]'
expect_file "$music/6 Six.lrc" '[00:00.30]Six, fetched' '[00:01.30]Six, line two' '[00:03.00]'
expect_file "$kept" '[00:00.30]Kept apart'
[[ ! -e $music/3\ Unknown.lrc && ! -e $music/Read\ Only/1\ Kept.lrc ]] || note_failure "a .lrc was written where none belongs"
expect_file "$music/5 Beside.lrc" '[00:00.30]beside the song'
expect_file "$music/list3.txt" '1 Dawn.lrc' '1 Dawn.flac' '2 Ebb.lrc' '2 Ebb.m4a' '3 Unknown.lrc' '3 Unknown.ogg' \
  '4 Tagged.opus' '4 Tagged.opus' '5 Beside.lrc' '5 Beside.m4a' '6 Six.lrc' '6 Six.flac' "$kept" 'Read Only/1 Kept.ogg'

# Asked by the tags: the album first, then without it (2 Ebb), then a search (3 Unknown);
# songs with lyrics beside them or in their tags not at all.
requests=$(lrclib_requests)
grep -qxF '/api/get?track_name=Dawn&artist_name=Harbour%20Lights&album_name=Low%20Water&duration=4' <<<"$requests" ||
  note_failure "1 Dawn was not asked by its tags: $requests"
grep -qxF '/api/get?track_name=Ebb%20%26%20Flow&artist_name=Harbour%20Lights&duration=4' <<<"$requests" ||
  note_failure "2 Ebb was not asked again without its album: $requests"
grep -qxF '/api/search?track_name=Unheard&artist_name=Nobody' <<<"$requests" || note_failure "3 Unknown was not searched"
! grep -qE 'Tagged|Beside' <<<"$requests" || note_failure "a song with lyrics was asked: $requests"
grep -qxF 'Lyrics from '"$lrclib_url"': 4 found, 1 not found.' "$work/printed" || note_failure "no summary of the fetch"

# The next run without the option finds the kept lyrics and asks nothing.
before=$(lrclib_requests | wc -l)
(cd "$music" && "${as_user[@]}" "$lister") >"$work/printed" 2>&1 || fail "the second run failed: $(cat "$work/printed")"
grep -qxF './list3.txt already holds this list: 7 songs, 5 with lyrics, 1 with lyrics in their tags.' "$work/printed" ||
  note_failure "the second run did not find the same lyrics: $(cat "$work/printed")"
(($(lrclib_requests | wc -l) == before)) || note_failure "a run without --fetch-lyrics sent requests"
end_with_failures

# The player starts at the sixth entry: the fetched lines of 6 Six, 1000 ms apart.
start_pane player "cd '$music' && exec '$player'"
wait_picture player "$(rows '' '   Six, fetched' '' '')" 15000
first=$(now_ms)
wait_picture player "$(rows '' '   Six, fetched' '   Six, line two' '')" 3000
elapsed=$(($(now_ms) - first))
((elapsed >= 700 && elapsed <= 1700)) || fail "the second line came $elapsed ms after the first, not about 1000"
echo "PASS"
