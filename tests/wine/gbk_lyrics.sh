#!/usr/bin/env bash
# lyricdeck.exe under Wine with a Chinese system code page (936, from LANG=zh_CN.UTF-8) in a
# tmux pane: a lyrics file saved in GBK shows its Chinese lines, converted from the code page.
# Usage: gbk_lyrics.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
source "$(dirname "$0")/wine_env.sh" "$2"
for tool in tmux iconv locale; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup installs it)"; exit 77; }
done
locale -a | grep -qix 'zh_CN.utf8' || { echo "SKIP: the zh_CN.UTF-8 locale is not generated (scripts/setup does it)"; exit 77; }
start_check "$1/lyricdeck.exe" gbk_lyrics
source "$(dirname "$0")/../support/silent_wav.sh"

socket="lyricdeck-wine-gbk-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  timeout 30 wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
# The code page is the server's: one started under another locale must go first.
timeout 30 wineserver -k 2>/dev/null || true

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

tm start-server \; set -g status off \; set -g remain-on-exit on \; \
  new-session -d -s run -x 45 -y 4 -c "$work" "exec env LANG=zh_CN.UTF-8 wine '$exe' </dev/null"

seen=$work/seen
: >"$seen"
# Each line as a row from its start; Wine's console may leave cells of a longer line after it.
missing() {
  local line
  while IFS= read -r line; do grep -q "^$line" "$seen" || printf '%s\n' "$line"; done <"$work/expected"
}
for _ in $(seq 600); do
  tm capture-pane -p -t run >>"$seen"
  [ -z "$(missing)" ] && break
  sleep 0.05
done
not_shown=$(missing)
if [ -n "$not_shown" ]; then
  fail "lyricdeck.exe did not show these GBK lines as Chinese text:"
  printf '%s\n' "$not_shown" >&2
  echo "the pane showed:" >&2
  sort -u "$seen" | head -n 20 >&2
  tm capture-pane -p -J -S - -t run | grep -v '^$' | tail -n 5 >&2
fi
[ "$failures" -eq 0 ] || exit 1
echo "lyricdeck.exe under Wine with code page 936: $(wc -l <"$work/expected") GBK lyric lines shown in Chinese"
