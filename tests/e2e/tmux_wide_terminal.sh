#!/usr/bin/env bash
# The player in an ordinary terminal bigger than its console: the lyrics take the top-left
# 45 x 4 cells exactly as a 45 x 4 terminal shows them (long lines and wide characters break
# at column 45) and every other cell stays blank; after Ctrl+C the shell's screen, its
# scrollback, the cursor and the terminal settings are back as they were.
# Usage: tmux_wide_terminal.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

# Line two runs past column 45 into the row below; line three fills 44 cells with twenty wide
# characters and an "x", so the next wide character cannot take the last cell and starts row 4.
wide=月亮落在安静的河上月が静かに川へ落ちる달
cat >"$work/song.lrc" <<LRC
[00:00.20]short one
[00:00.40]a lyric line long enough to wrap past the forty-fifth column
[00:00.60]${wide}x月end
LRC
write_wav "$work/song.wav" 30000
write_playlist song.lrc song.wav

expected=$(rows '   short one' '   a lyric line long enough to wrap past the' "   ${wide}x" '月end')

# The pane's own size: the picture must not depend on it.
for size in 80x24 45x4; do
  session=pane_$size
  rm -f "$work"/{go,rc,before_mode,after_mode}
  # A shell screen with scrollback, then the player once the test has looked at it; the shell
  # survives Ctrl+C (its trap) while the player gets the default action.
  start_pane "$session" "seq 1 40; echo 'shell screen before the player'; stty -g >before_mode; \
while [ ! -e go ]; do sleep 0.02; done; trap : INT; '$player'; echo \$? >rc; stty -g >after_mode; exec sleep 60" "$size"
  shell_shown() { [[ -s $work/before_mode && $(picture "$session") == *'before the player' ]]; }
  wait_until 5000 shell_shown || fail "$size: the shell screen never showed: $(picture "$session")"
  before_picture=$(picture "$session")
  before_history=$(history "$session")
  touch "$work/go"

  wait_picture "$session" "$expected" 15000
  [[ $(tm display -p -t "$session" '#{alternate_on}#{cursor_flag}') == 10 ]] ||
    fail "$size: expected the alternate screen and a hidden cursor while playing"

  tm send-keys -t "$session" C-c
  wait_until 5000 test -s "$work/after_mode" || fail "$size: the player did not end on Ctrl+C"
  [[ $(cat "$work/rc") == 130 ]] || fail "$size: exit status $(cat "$work/rc"), expected 130 (SIGINT)"
  [[ $(cat "$work/after_mode") == "$(cat "$work/before_mode")" ]] || fail "$size: terminal settings differ after exit"
  [[ $(tm display -p -t "$session" '#{alternate_on}#{cursor_flag}') == 01 ]] ||
    fail "$size: expected the main screen and a visible cursor after exit"
  after_picture=$(picture "$session")
  [[ $after_picture == "$before_picture" ]] ||
    fail "$size: the screen after exit differs:"$'\n'"$after_picture"$'\n---\nbefore:\n'"$before_picture"
  [[ $(history "$session") == "$before_history" ]] || fail "$size: the scrollback differs after exit"
  tm kill-session -t "$session"
  echo "ok: $size"
done
echo "PASS"
