#!/usr/bin/env bash
# textprobe.exe or lyricdeck.exe under Wine in a tmux pane, a UTF-8 terminal: the demo's
# non-ASCII lyric lines read on the screen as they are in the file, not only as the right bytes
# when redirected.
# Usage: utf8_terminal.sh textprobe|lyricdeck WINDOWS_BUILD_DIR RUN_DIR DEMO_DIR
set -euo pipefail
program=$1
demo=$4
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$3"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
windows_program "$2/$program.exe"
# The Windows process outlives its terminal.
at_exit stop_wine

# Wine's console passes text through UTF-16 and writes the two halves of a character beyond
# U+FFFF one by one (each as U+FFFD): lines with such characters are left out.
beyond_bmp='[\x{10000}-\x{10FFFF}]'
lines_of() { sed 's/\r$//' "$1" | grep -P '[^\x00-\x7f]' | grep -vP "$beyond_bmp"; }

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
    # Wine's console is the pane.
    start_pane run "exec wine '$exe' </dev/null" 80x30
    ended() { history run >"$seen" && grep -qx 'End' "$seen"; }
    wait_until 30000 ended || true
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
    start_pane run "exec wine '$exe' </dev/null"
    : >"$seen"
    # Every picture is kept: the lines scroll through the four rows.
    all_seen() { picture run >>"$seen" && [ -z "$(missing)" ]; }
    wait_until 30000 all_seen || true
    ;;
  *)
    echo "usage: utf8_terminal.sh textprobe|lyricdeck WINDOWS_BUILD_DIR RUN_DIR DEMO_DIR" >&2
    exit 2
    ;;
esac

[ -s "$work/expected" ] || note_failure "no non-ASCII lyric lines found in $demo/Moonfall.lrc"
note_lines_not_shown "$program.exe did not show these lines as they are in the file:" || true
end_with_failures
echo "$program.exe under Wine in a UTF-8 terminal: $(wc -l <"$work/expected") non-ASCII lines shown as in the file"
