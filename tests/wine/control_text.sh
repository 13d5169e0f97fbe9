#!/usr/bin/env bash
# lyricdeck.exe under Wine in a tmux pane: control sequences inside a lyric line cannot drive
# the terminal. A clipboard write (OSC 52), a title change, mouse tracking and insert mode are
# shown as replacement marks; tmux's paste buffers, the pane's title and its modes stay as they
# were, also after the player has ended.
# Usage: control_text.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
windows_program "$1/lyricdeck.exe"
at_exit stop_wine

cd "$work"
printf '[00:00.20]plain\n[00:00.40]\033]52;c;cHduZWQ=\007\033]2;pwned\007\033[?1000h\033[4h end\n' >song.lrc
write_wav song.wav 30000
write_playlist song.lrc song.wav

# OSC 52 lands in tmux's paste buffers only when tmux takes clipboard writes.
echo 'set -g set-clipboard on' >>"$tmux_conf"
start_pane run "exec wine '$exe' </dev/null 2>wine.err" 80x25
state() { tm display -p -t run '#{pane_title}|mouse #{mouse_any_flag}|insert #{insert_flag}|buffers '"$(tm list-buffers | wc -l)"; }
before=$(state)

shown_end() { picture run | grep -q ' end$'; }
wait_until 40000 shown_end || fail "the control-character line never showed: $(picture run)"
# A title or clipboard change may land after the text it came with.
sleep 0.5
[ "$(state)" = "$before" ] || note_failure "while playing: $(state), before: $before"
stop_wine
sleep 0.3
[ "$(state)" = "$before" ] || note_failure "after the end: $(state), before: $before"
tm list-buffers | grep . >&2 || true

end_with_failures
echo "lyricdeck.exe under Wine in tmux: lyric control sequences changed neither title, clipboard nor modes"
