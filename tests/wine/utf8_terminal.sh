#!/usr/bin/env bash
# textprobe.exe or lyricdeck.exe under Wine in a tmux pane, a UTF-8 terminal: the demo's
# non-ASCII lyric lines read on the screen as they are in the file, not only as the right bytes
# when redirected.
# Usage: utf8_terminal.sh textprobe|lyricdeck WINDOWS_BUILD_DIR RUN_DIR DEMO_DIR
set -euo pipefail
program=$1
demo=$4
source "$(dirname "$0")/wine_env.sh" "$3"
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed (scripts/setup installs it)"; exit 77; }
start_check "$2/$program.exe" "utf8_$program"
source "$(dirname "$0")/../support/silent_wav.sh"

socket="lyricdeck-wine-utf8-$program-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  # The Windows process outlives its terminal; end every process of this prefix.
  timeout 30 wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

# Wine's console passes text through UTF-16 and writes the two halves of a character beyond
# U+FFFF one by one (each as U+FFFD): lines with such characters are left out.
beyond_bmp='[\x{10000}-\x{10FFFF}]'
lines_of() { sed 's/\r$//' "$1" | grep -P '[^\x00-\x7f]' | grep -vP "$beyond_bmp"; }

# Starts the program in a WIDTHxHEIGHT pane, in $work, with Wine's console on the pane.
start_pane() {
  tm start-server \; set -g status off \; set -g remain-on-exit on \; set -g history-limit 5000 \; \
    new-session -d -s run -x "$1" -y "$2" -c "$work" "exec wine '$exe' </dev/null"
}

seen=$work/seen
missing() {
  local line
  while IFS= read -r line; do grep -qxF -- "$line" "$seen" || printf '%s\n' "$line"; done <"$work/expected"
}

case $program in
  textprobe)
    # The demo file itself; every line comes out whole, with its time tag.
    cp "$demo/Moonfall.lrc" "$work/Moonfall.lrc"
    lines_of "$work/Moonfall.lrc" >"$work/expected"
    start_pane 80 30
    for _ in $(seq 300); do
      tm capture-pane -p -J -S - -t run >"$seen"
      grep -qx 'End' "$seen" && break
      sleep 0.1
    done
    ;;
  lyricdeck)
    # The demo's lines, 400 ms apart, as the only song: it starts at once and shows all of them
    # within seconds. The screen shows each line as a row indented by three blanks.
    sed -n 's/^\[[0-9:.]*\]//p' "$demo/Moonfall.lrc" >"$work/texts"
    lines_of "$work/texts" >"$work/plain"
    awk '{ t = 30 + 40 * NR; printf "[00:%02d.%02d]%s\n", int(t / 100), t % 100, $0 }' "$work/plain" >"$work/song.lrc"
    sed 's/^/   /' "$work/plain" >"$work/expected"
    write_wav "$work/song.wav" 30000
    printf 'song.lrc\nsong.wav\n' >"$work/list3.txt"
    start_pane 45 4
    : >"$seen"
    for _ in $(seq 600); do
      tm capture-pane -p -t run >>"$seen"
      [ -z "$(missing)" ] && break
      sleep 0.05
    done
    ;;
  *)
    echo "usage: utf8_terminal.sh textprobe|lyricdeck WINDOWS_BUILD_DIR RUN_DIR DEMO_DIR" >&2
    exit 2
    ;;
esac

[ -s "$work/expected" ] || fail "no non-ASCII lyric lines found in $demo/Moonfall.lrc"
not_shown=$(missing)
if [ -n "$not_shown" ]; then
  fail "$program.exe did not show these lines as they are in the file:"
  printf '%s\n' "$not_shown" >&2
  echo "the pane showed:" >&2
  sort -u "$seen" | head -n 40 >&2
fi
[ "$failures" -eq 0 ] || exit 1
echo "$program.exe under Wine in a UTF-8 terminal: $(wc -l <"$work/expected") non-ASCII lines shown as in the file"
