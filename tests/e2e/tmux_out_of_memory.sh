#!/usr/bin/env bash
# A song with two million tiny lyric lines, played under address-space limits around the
# player's steady state, five runs: whichever allocation runs out (the load of the lyrics, the
# song's own copy of them, or none), the song plays on, with or without its lyrics, nothing
# aborts, and Ctrl+C ends the player and gives the terminal back as it was.
# Usage: tmux_out_of_memory.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

write_wav "$work/a.wav" 30000
# The first line shows at once; the tiny ones are stamped after the song's end.
{
  printf '[00:00.10]tiny song begins\n'
  awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "[%d:%02d]x\n", 50 + i % 40, i % 60 }'
} >"$work/tiny.lrc"
write_playlist tiny.lrc a.wav

tty_of() { tm display -p -t "$1" '#{pane_tty}'; }
in_key_mode() { [[ $(stty -F "$(tty_of "$1")" -a) == *-icanon* ]]; }
shows() { [[ $(picture "$1") == *"$2"* ]]; }

# KiB: from too little for the lyrics at all to enough for them twice.
for limit in 300000 450000 550000 700000 900000; do
  session=limit_$limit
  rm -f "$work"/{before,rc}
  start_pane "$session" "ulimit -c 0; trap : INT; stty -g >before; ulimit -v $limit; '$player'; echo \$? >rc; while :; do sleep 60; done"
  wait_until 20000 in_key_mode "$session" || { note_failure "$limit KiB: the player never took the keys"; continue; }
  # Loaded and playing: its first line shows, or (without lyrics) 8 s have passed.
  with_lyrics=no
  if wait_until 8000 shows "$session" "tiny song begins"; then with_lyrics=yes; fi
  sleep 1
  if [ -s "$work/rc" ]; then
    note_failure "$limit KiB: the player ended by itself with status $(cat "$work/rc")"
    continue
  fi
  tm send-keys -t "$session" C-c
  wait_until 10000 test -s "$work/rc" || { note_failure "$limit KiB: Ctrl+C did not end the player"; continue; }
  [[ $(cat "$work/rc") == 130 ]] || note_failure "$limit KiB: exit status $(cat "$work/rc"), expected 130"
  [[ $(stty -F "$(tty_of "$session")" -g) == "$(cat "$work/before")" ]] ||
    note_failure "$limit KiB: the terminal settings were not given back"
  [[ $(tm display -p -t "$session" '#{alternate_on} #{cursor_flag}') == "0 1" ]] ||
    note_failure "$limit KiB: the alternate screen or the hidden cursor stayed"
  tm kill-session -t "$session"
  echo "done: $limit KiB, lyrics shown: $with_lyrics"
done
end_with_failures
echo "PASS"
