#!/usr/bin/env bash
# The lyric picture in a 45 x 4 terminal: which lines on which rows, and when; a blank screen
# between songs; the cursor hidden.
# Usage: tmux_lyrics_screen.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

# Playback starts at the sixth entry, which in a list of two is the second: "alpha" first.
write_playlist bravo.lrc bravo.wav alpha.lrc alpha.wav
cat >"$work/alpha.lrc" <<'LRC'
[ti:Alpha]
[00:00.50]alpha one
[00:01.50]alpha two
[00:02.50]alpha three
[00:03.50]alpha four
LRC
printf '[00:00.80]bravo solo\n' >"$work/bravo.lrc"
write_wav "$work/alpha.wav" 4500
write_wav "$work/bravo.wav" 2000

start_pane player "exec '$player'"

# One line sits on row 1, two on rows 1 and 2, three fill rows 0 to 2, and a fourth scrolls.
wait_picture player "$(rows '' '   alpha one' '' '')" 15000
first=$(now_ms)
[[ $(tm display -p -t player '#{cursor_flag}') == 0 ]] || fail "the cursor is visible while playing"

# Each later line 1000 ms after the one before: shown neither early nor much later.
steps=(
  "$(rows '' '   alpha one' '   alpha two' '')"
  "$(rows '   alpha one' '   alpha two' '   alpha three' '')"
  "$(rows '   alpha two' '   alpha three' '   alpha four' '')"
)
for ((i = 0; i < ${#steps[@]}; i++)); do
  wait_picture player "${steps[i]}" 3000
  elapsed=$(($(now_ms) - first))
  due=$(((i + 1) * 1000))
  ((elapsed >= due - 300 && elapsed <= due + 700)) ||
    fail "line $((i + 2)) shown after $elapsed ms, due after $due ms"
done

# The song ends at 4.5 s; the next one shows its only line 0.8 s in, on a blank screen.
wait_picture player "$(rows '' '' '' '')" 3000
wait_picture player "$(rows '' '   bravo solo' '' '')" 3000
echo "PASS"
