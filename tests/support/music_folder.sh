# Sourced by the lyricdeck-list end-to-end checks: write_music_folder DIR fills DIR with short
# WAV songs and their LRC files, named so that only numbers read by value put "6 Six" sixth.
# Needs write_wav (lib.sh sources silent_wav.sh).
# shellcheck shell=bash

# The line that the first song played shows 0.3 s in.
first_song_line='Lanterns over the sixth song'

write_music_folder() {
  local dir=$1 song
  mkdir -p "$dir/Disc 2"
  for song in '1 Dawn' '2 Tide' '3 Quiet' '4 Мечта' '6 Six' '10 Ten' 'Disc 2/1 Later'; do
    write_wav "$dir/$song.wav" 3000
  done
  write_wav "$dir/5 Harbour.WAV" 3000
  printf '[00:00.30]%s\n' "$first_song_line" >"$dir/6 Six.LRC"
  # Lyrics named by the stem, by the whole name, or none (3 Quiet).
  for song in '1 Dawn' '4 Мечта' '5 Harbour' '10 Ten' 'Disc 2/1 Later'; do
    printf '[00:00.30]%s\n' "${song##*/} is playing" >"$dir/$song.lrc"
  done
  printf '[00:00.30]2 Tide is playing\n' >"$dir/2 Tide.wav.lrc"
}

# What lyricdeck-list prints for that folder, run in it, with the system's separator $1.
music_folder_summary() {
  printf 'Wrote .%slist3.txt: 8 songs, 7 with lyrics.\nWithout lyrics (1):\n  3 Quiet.wav\n' "$1"
}
