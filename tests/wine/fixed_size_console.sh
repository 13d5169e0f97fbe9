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
source "$scripts/../e2e/x11_lib.sh"
rmdir "$work"
source "$scripts/wine_env.sh" "$3"
require_tools tmux x86_64-w64-mingw32-g++-posix
[ "$where" = tmux ] || require_tools Xvfb openbox xdotool xprop
start_check "$2/lyricdeck.exe" "fixed_size_$where"
source "$scripts/../support/silent_wav.sh"
source "$scripts/wineconsole_lib.sh"

socket="lyricdeck-wine-fixed-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; timeout 30 wineserver -k 2>/dev/null || true; cleanup' EXIT

# Playback starts at the sixth entry, which in a list of three is the third (carol). Its first
# line is the longest; alpha has no lyrics file.
cd "$work"
printf 'none.lrc\nalpha.wav\nbravo.lrc\nbravo.wav\ncarol.lrc\ncarol.wav\n' >list3.txt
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
    moments=("${moments[0]}")
    # Wine's own messages on standard error (ALSA's missing MIDI device) are not the player's.
    tm start-server \; set -g status off \; set -g remain-on-exit on \; \
      new-session -d -s run -x 80 -y 25 -c "$work" "exec wine '$exe' </dev/null 2>wine.err"
    shown() { tm capture-pane -p -t run; }
    ;;
  wineconsole)
    x86_64-w64-mingw32-g++-posix -O1 -static -o console_cells.exe "$scripts/console_cells.cpp"
    start_xvfb
    start_openbox
    wineconsole "$exe" >console.out 2>wine.err &
    children+=($!)
    wait_until 30 find_window || { fail "no console window of class conhost.exe appeared"; exit 1; }
    # The rows of the console's visible window; its size goes to size.txt.
    shown() {
      wine console_cells.exe lyricdeck.exe </dev/null 2>/dev/null | tr -d '\r' >cells.txt || true
      head -n 1 cells.txt >size.txt
      tail -n +2 cells.txt
    }
    ;;
  *)
    echo "usage: fixed_size_console.sh tmux|wineconsole WINDOWS_BUILD_DIR RUN_DIR" >&2
    exit 2
    ;;
esac

for moment in "${moments[@]}"; do
  IFS='|' read -r name key row0 row1 row2 row3 <<<"$moment"
  # Both sides as $(...) keeps them: blank rows at the end drop out of either alike.
  expected=$(printf '%s\n' "$row0" "$row1" "$row2" "$row3")
  matches() { [ "$(shown)" = "$expected" ]; }
  if [ -n "$key" ]; then
    # Past the lock-out of the key before and the watcher's rest after a switch.
    sleep 1.1
    press "$key"
  fi
  if wait_until 40 matches; then
    echo "$name: the 45 x 4 picture$([ "$where" = tmux ] || echo ", console window $(cat size.txt)")"
  else
    fail "$name: not the 45 x 4 picture"
    printf 'expected:\n%s\n--- shown:\n%s\n---\n' "$expected" "$(shown)" >&2
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "lyricdeck.exe in a Wine console of 80 x 25 ($where): the 45 x 4 picture at every moment"
