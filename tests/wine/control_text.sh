#!/usr/bin/env bash
# lyricdeck.exe under Wine in a tmux pane: control sequences inside a lyric line cannot drive
# the terminal. A clipboard write (OSC 52), a title change, mouse tracking and insert mode are
# shown as replacement marks; tmux's paste buffers, the pane's title and its modes stay as they
# were, also after the player has ended.
# Usage: control_text.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
source "$(dirname "$0")/wine_env.sh" "$2"
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed (scripts/setup installs it)"; exit 77; }
start_check "$1/lyricdeck.exe" control_text
source "$(dirname "$0")/../support/silent_wav.sh"

socket="lyricdeck-wine-control-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; timeout 30 wineserver -k 2>/dev/null || true' EXIT

cd "$work"
printf '[00:00.20]plain\n[00:00.40]\033]52;c;cHduZWQ=\007\033]2;pwned\007\033[?1000h\033[4h end\n' >song.lrc
write_wav song.wav 30000
printf 'song.lrc\nsong.wav\n' >list3.txt

# OSC 52 lands in tmux's paste buffers only when tmux takes clipboard writes.
tm start-server \; set -g status off \; set -g remain-on-exit on \; set -g set-clipboard on \; \
  new-session -d -s run -x 80 -y 25 -c "$work" "exec wine '$exe' </dev/null 2>wine.err"
state() { tm display -p -t run '#{pane_title}|mouse #{mouse_any_flag}|insert #{insert_flag}|buffers '"$(tm list-buffers | wc -l)"; }
before=$(state)

shown_end() { tm capture-pane -p -t run | grep -q ' end$'; }
for _ in $(seq 400); do shown_end && break; sleep 0.1; done
shown_end || fail "the control-character line never showed: $(tm capture-pane -p -t run)"
# A title or clipboard change may land after the text it came with.
sleep 0.5
[ "$(state)" = "$before" ] || fail "while playing: $(state), before: $before"
timeout 30 wineserver -k 2>/dev/null || true
sleep 0.3
[ "$(state)" = "$before" ] || fail "after the end: $(state), before: $before"
tm list-buffers | grep . >&2 || true

[ "$failures" -eq 0 ] || exit 1
echo "lyricdeck.exe under Wine in tmux: lyric control sequences changed neither title, clipboard nor modes"
