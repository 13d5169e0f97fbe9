#!/usr/bin/env bash
# lyricdeck.exe under Wine with a Chinese system code page (936, from LANG=zh_CN.UTF-8) in a
# tmux pane: a lyrics file saved in GBK shows its Chinese lines, converted from the code page.
# Usage: gbk_lyrics.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
require_tools iconv locale
locale -a | grep -qix 'zh_CN.utf8' || { echo "SKIP: the zh_CN.UTF-8 locale is not generated (scripts/setup does it)"; exit 77; }
windows_program "$1/lyricdeck.exe"
# The code page is the server's: one started under another locale must go first; and the
# Windows process outlives its terminal.
stop_wine
at_exit stop_wine

cat >"$work/plain" <<'LYRICS'
夜色慢慢落在城市的肩上
我把想说的话写进风里
你是否还记得那条小路
灯火一盏一盏为我们亮起
LYRICS
awk '{ t = 30 + 50 * NR; printf "[00:%02d.%02d]%s\r\n", int(t / 100), t % 100, $0 }' "$work/plain" |
  iconv -f UTF-8 -t GBK >"$work/song.lrc"
if iconv -f UTF-8 -t UTF-8 "$work/song.lrc" >/dev/null 2>&1; then
  fail "the GBK fixture is valid UTF-8 too: it would not test the code page"
fi
sed 's/^/   /' "$work/plain" >"$work/expected"
write_wav "$work/song.wav" 30000
printf 'song.lrc\r\nsong.wav\r\n' >"$work/list3.txt"

start_pane run "exec env LANG=zh_CN.UTF-8 wine '$exe' </dev/null"

seen=$work/seen
: >"$seen"
# Each line as a row from its start; Wine's console may leave cells of a longer line after it.
missing() {
  local line
  while IFS= read -r line; do grep -q "^$line" "$seen" || printf '%s\n' "$line"; done <"$work/expected"
}
# Every picture is kept: the lines scroll through the four rows.
all_seen() { picture run >>"$seen" && [ -z "$(missing)" ]; }
wait_until 30000 all_seen || true

note_lines_not_shown "lyricdeck.exe did not show these GBK lines as Chinese text:" ||
  history run | grep -v '^$' | tail -n 5 >&2
end_with_failures
echo "lyricdeck.exe under Wine with code page 936: $(wc -l <"$work/expected") GBK lyric lines shown in Chinese"
