#!/usr/bin/env bash
# lyricdeck.exe in a Wine console that keeps its 80 x 25 size (Wine has no `mode` command):
# at each moment of the table the console shows exactly the 45 x 4 picture, its rows in the
# top-left 45 x 4 cells and every other cell blank. No text of the resize command, no tails of
# longer earlier rows, no lines of an earlier song.
#  - tmux: Wine's console on a terminal (a tmux pane), read with capture-pane. Wine takes keys
#    only from its own windows, so only the first moment, which needs none.
#  - wineconsole: Wine's console window under Xvfb, read back by console_cells.exe attached to
#    the player's console; the hotkeys go to that window.
# Usage: fixed_size_console.sh tmux|wineconsole WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
where=$1
scripts=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/lib.sh
source "$scripts/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$scripts/../support/wine.sh"
wine_env "$3"
windows_program "$2/lyricdeck.exe"

# Playback starts at the sixth entry, which in a list of three is the third (carol). Its first
# line is the longest; alpha has no lyrics file.
cd "$work"
write_playlist none.lrc alpha.wav bravo.lrc bravo.wav carol.lrc carol.wav
printf '[00:00.30]bravo one\n' >bravo.lrc
printf '[00:00.20]Moonfall every light goes home\n[00:00.50]two\n[00:00.80]three\n[00:01.10]four\n' >carol.lrc
for song in alpha bravo carol; do write_wav "$song.wav" 60000; done

# moment | Ctrl+key pressed before it | rows 0 to 3 of the 45 x 4 picture
moments=(
  "first lines||   two|   three|   four|"
  "after Ctrl+M, border hidden|m||   two|   three|   four"
  "after a switch to a song without lyrics|Right||||"
  "after a switch to a song with one line|Right|||   bravo one|"
)

case $where in
  tmux)
    # shellcheck source=../support/tmux.sh
    source "$scripts/../support/tmux.sh"
    at_exit stop_wine
    moments=("${moments[0]}")
    # Wine's own messages on standard error (ALSA's missing MIDI device) are not the player's.
    start_pane run "exec wine '$exe' </dev/null 2>wine.err" 80x25
    shown() { picture run; }
    ;;
  wineconsole)
    # shellcheck source=../support/x11.sh
    source "$scripts/../support/x11.sh"
    require_tools Xvfb openbox xdotool xprop x86_64-w64-mingw32-g++-posix
    x86_64-w64-mingw32-g++-posix -O1 -static -o console_cells.exe "$scripts/console_cells.cpp"
    start_xvfb
    start_openbox
    at_exit stop_wine
    wineconsole "$exe" >console.out 2>wine.err &
    stop_at_exit $!
    wait_until 30000 find_console_window || fail "no console window of class conhost.exe appeared"
    # The rows of the console's visible window; its size goes to size.txt.
    shown() {
      wine console_cells.exe lyricdeck.exe </dev/null 2>/dev/null | tr -d '\r' >cells.txt || true
      head -n 1 cells.txt >size.txt
      tail -n +2 cells.txt
    }
    ;;
  *)
    fail "usage: fixed_size_console.sh tmux|wineconsole WINDOWS_BUILD_DIR RUN_DIR"
    ;;
esac

for moment in "${moments[@]}"; do
  IFS='|' read -r name key row0 row1 row2 row3 <<<"$moment"
  # Both sides as $(...): blank rows at the end drop out of either alike.
  expected=$(printf '%s\n' "$row0" "$row1" "$row2" "$row3")
  matches() { [ "$(shown)" = "$expected" ]; }
  if [ -n "$key" ]; then
    # Past the lock-out of the key before and the watcher's rest after a switch.
    sleep 1.1
    press_in_console "$key"
  fi
  if wait_until 40000 matches; then
    echo "$name: the 45 x 4 picture$([ "$where" = tmux ] || echo ", console window $(cat size.txt)")"
  else
    note_failure "$name: not the 45 x 4 picture"
    printf 'expected:\n%s\n--- shown:\n%s\n---\n' "$expected" "$(shown)" >&2
  fi
done

end_with_failures
echo "lyricdeck.exe in a Wine console of 80 x 25 ($where): the 45 x 4 picture at every moment"
