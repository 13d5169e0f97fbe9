#!/usr/bin/env bash
# The song facts reader built for Windows and run under Wine reads the same facts as on Linux:
# songs of each container that ffmpeg makes, in folders and under names beyond ASCII, the
# facts the tags lack taken from those names.
# Usage: song_facts.sh RUN_DIR PATH_TO_PRINT_SONG_FACTS
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/lib.sh
source "$scripts/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$scripts/../support/wine.sh"
wine_env "$1"
linux_printer=$(readlink -f "${2:?path to print_song_facts}")
require_tools ffmpeg
at_exit stop_wine
source_dir=$(cd "$scripts/../.." && pwd)
facts=(song_facts fact_rules name_facts vorbis_facts vorbis_comments mp4_facts mp4_boxes wav_facts asf_facts id3_facts id3_frames
  mpeg_facts tag_source tag_text)
sources=("$source_dir/tests/support/print_song_facts.cpp")
for f in "${facts[@]}"; do sources+=("$source_dir/lyricdeck/files/$f.cpp"); done
for f in file_parts text_decoding utf8 utf8_checks utf8_lookup_x86; do sources+=("$source_dir/platform/common/$f.cpp"); done
for f in regular_file wide_path legacy_text heap_advice folder_listing; do sources+=("$source_dir/platform/windows/$f.cpp"); done
build_windows_check "$work/print_song_facts.exe" -I"$source_dir/lyricdeck" -I"$source_dir/platform/common" \
  -I"$source_dir/tests/support" "${sources[@]}" -lshell32
cd "$work"

tags=(-metadata 'title=Ça ira — 東京' -metadata artist='Harbour Lights' -metadata album_artist='東京' -metadata track=7/12)
tone=(-f lavfi -i sine=frequency=440:sample_rate=8000:duration=3)
mkdir -p 'Harbour Lights/Été' 'Ana - Low Water'
make() { ffmpeg -nostdin -v error -y "${tone[@]}" "$@"; }
make "${tags[@]}" -id3v2_version 3 -c:a libmp3lame -b:a 16k 'Harbour Lights/Été/07 Ça ira.mp3'
make -write_xing 0 -c:a libmp3lame -b:a 16k 'Harbour Lights/Été/08 東京.mp3'
make "${tags[@]}" 'Harbour Lights/Été/song.flac'
make "${tags[@]}" -c:a libopus -b:a 8k 'Ana - Low Water/03 Tide.opus'
make "${tags[@]}" -c:a libvorbis -q:a 0 'Ana - Low Water/04 Ebb.ogg'
make "${tags[@]}" -c:a aac -b:a 16k 'Ana - Low Water/05 Dawn.m4a'
make -metadata title='Morning Tide' -metadata artist=Ana 'Ana - Low Water/06 Noon.wav'
make "${tags[@]}" -c:a wmav2 -b:a 24k 'Ana - Low Water/09 Dusk.wma'
songs=()
while IFS= read -r -d '' song; do songs+=("${song#./}"); done < <(find . -type f \( -name '*.mp3' -o -name '*.flac' \
  -o -name '*.opus' -o -name '*.ogg' -o -name '*.m4a' -o -name '*.wav' -o -name '*.wma' \) -print0 | sort -z)

"$linux_printer" "${songs[@]}" >linux.txt
timeout -k 5 60 wine ./print_song_facts.exe "${songs[@]}" </dev/null 2>err | tr -d '\r' >windows.txt ||
  fail "print_song_facts.exe ended with $?: $(cat err)"
[ "$(wc -l <linux.txt)" -eq "${#songs[@]}" ] || fail "the Linux reader printed $(wc -l <linux.txt) songs of ${#songs[@]}"
grep -q 'title=Ça ira — 東京 (tag) .*ms=3' linux.txt || fail "the Linux reader missed the tags: $(cat linux.txt)"
diff linux.txt windows.txt >&2 || fail "the Windows build reads other facts than the Linux one (diff above)"
echo "same facts of ${#songs[@]} songs on Linux and under Wine"
