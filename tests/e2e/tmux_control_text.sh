#!/usr/bin/env bash
# Control characters inside lyric text cannot drive the terminal: a title change, a screen
# switch, showing the cursor, a clear, BEL and a C1 CSI come out as U+FFFD in the picture, and
# the pane's title and modes stay as the player set them. A CR ends the lyric line, so the
# untimed text after it never shows and never moves the cursor back over the line.
# Usage: tmux_control_text.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

printf '[00:00.20]plain line\n[00:00.40]\033]2;pwned\007\033[?1049l\033[?25h\033[2J\302\233?25h end\rZ\n' >"$work/song.lrc"
write_wav "$work/song.wav" 30000
write_playlist song.lrc song.wav

start_pane player "exec '$player'" 80x24
flags() { tm display -p -t player '#{pane_title}|#{alternate_on}|#{cursor_flag}'; }
# The player sets the alternate screen and hides the cursor; the title is the pane's own.
expected_flags="$(tm display -p -t player '#{pane_title}')|1|0"

r=$'\xef\xbf\xbd'
wait_picture player "$(rows '' '   plain line' "   ${r}]2;pwned${r}${r}[?1049l${r}[?25h${r}[2J${r}?25h end" '')" 15000
# The picture can be drawn before a title change would have been; give it time to show.
sleep 0.3
[[ $(flags) == "$expected_flags" ]] || fail "title or modes changed: $(flags), expected: $expected_flags"
echo "PASS"
