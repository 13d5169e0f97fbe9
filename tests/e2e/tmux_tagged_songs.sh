#!/usr/bin/env bash
# Songs that carry their lyrics only in their tags (ID3 SYLT in an MP3, USLT in a WAV's id3
# chunk, Vorbis comments in FLAC, Ogg Vorbis and Opus, ©lyr in an M4A, the last four written
# by FFmpeg): lyricdeck-list names each song as its own lyrics file, and the player shows each
# song's tagged lines on time.
# Usage: tmux_tagged_songs.sh PATH_TO_LYRICDECK PATH_TO_LYRICDECK_LIST PATH_TO_TAG_SONG
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
lister=$(readlink -f "${2:?path to lyricdeck-list}")
tag_song=$(readlink -f "${3:?path to tag_song}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
require_tools ffmpeg
plain_terminal

# Two lines a song, 0.3 s and 1.3 s in.
lyrics_of() { printf '[ti:%s]\n[00:00.30]%s in its tags\n[00:01.30]%s, line two\n' "$1" "$1" "$1"; }
silence() { ffmpeg -hide_banner -loglevel error -y -f lavfi -i anullsrc=r=44100:cl=mono -t 3.5 "$@"; }
cd "$work"
for song in '2 Tide.flac' '3 Quiet.ogg' '4 Opus.opus' '5 Harbour.m4a'; do
  silence -metadata lyrics="$(lyrics_of "${song%.*}")" "$song"
done
silence -id3v2_version 0 -write_xing 0 plain.mp3
lyrics_of '1 Dawn' >dawn.lrc.txt
"$tag_song" mp3-sylt plain.mp3 '1 Dawn.mp3' dawn.lrc.txt
write_wav plain.wav 3500
lyrics_of '6 Six' >six.lrc.txt
"$tag_song" wav-uslt plain.wav '6 Six.wav' six.lrc.txt
rm plain.mp3 plain.wav dawn.lrc.txt six.lrc.txt

"$lister" >printed 2>&1 || fail "lyricdeck-list failed: $(cat printed)"
diff <(printf 'Wrote ./list3.txt: 6 songs, 0 with lyrics, 6 with lyrics in their tags.\n') printed >&2 ||
  fail "lyricdeck-list printed other than expected (diff above)"
sed -n '1,2p;11,12p' list3.txt | diff <(printf '%s\n' '1 Dawn.mp3' '1 Dawn.mp3' '6 Six.wav' '6 Six.wav') - >&2 ||
  fail "list3.txt does not name the songs as their own lyrics files (diff above)"

# The player starts at the sixth entry: its second line 1000 ms after its first.
start_pane player "exec '$player'"
wait_picture player "$(rows '' '   6 Six in its tags' '' '')" 15000
first=$(now_ms)
wait_picture player "$(rows '' '   6 Six in its tags' '   6 Six, line two' '')" 3000
elapsed=$(($(now_ms) - first))
((elapsed >= 700 && elapsed <= 1700)) || fail "the second line came $elapsed ms after the first, not about 1000"
for song in '1 Dawn' '2 Tide' '3 Quiet' '4 Opus' '5 Harbour'; do
  wait_picture player "$(rows '' "   $song in its tags" '' '')" 6000
  wait_picture player "$(rows '' "   $song in its tags" "   $song, line two" '')" 3000
  echo "ok: $song"
done
echo "PASS"
