#!/usr/bin/env bash
# lyricdeck.exe under Wine with a Chinese system code page (936, from LANG=zh_CN.UTF-8): a list
# naming 月亮.wav and 月亮.lrc opens and plays the song whether the list is saved as UTF-8, as
# UTF-8 with a byte-order mark, or in the code page (GBK); its lyric line shows too.
# Usage: list_encodings.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
require_tools iconv locale
locale -a | grep -qix 'zh_CN.utf8' || { echo "SKIP: the zh_CN.UTF-8 locale is not generated (scripts/setup does it)"; exit 77; }
windows_program "$1/lyricdeck.exe"
# The code page is the server's: one started under another locale must go first.
stop_wine
at_exit stop_wine

# The media path as Wine's trace writes it: UTF-16 code units as backslash escapes.
traced_path='\6708\4eae.wav'
# case | how list3.txt is written from its UTF-8 text
cases=(
  "utf8|cat"
  "utf8 with mark|{ printf '\357\273\277'; cat; }"
  "gbk|iconv -f UTF-8 -t GBK"
)
# Plays $folder's list until the song plays and its line shows, or a deadline.
play_case() {
  (cd "$folder" && LANG=zh_CN.UTF-8 WINEDEBUG=-all,+mci timeout -k 5 60 wine "$exe" </dev/null >out 2>trace) &
  player=$!
  played() { mci_commands "$folder/trace" | grep -qxF '+ play music1' || ! running "$player"; }
  shown() { grep -aq 'moon over the river' "$folder/out" || ! running "$player"; }
  wait_until 30000 played || true
  wait_until 10000 shown || true
  stop "$player"
  stop_wine
}
for entry in "${cases[@]}"; do
  IFS='|' read -r name encode <<<"$entry"
  folder=$work/${name// /_}
  mkdir "$folder"
  write_wav "$folder/月亮.wav" 30000
  printf '[00:00.20]moon over the river\r\n' >"$folder/月亮.lrc"
  printf '月亮.lrc\r\n月亮.wav\r\n' | eval "$encode" >"$folder/list3.txt"
  play_case
  # Wine sometimes ends before the program runs at all (no media command, nothing shown): that
  # start is Wine's and gets one more try, as in lyricdeck.sh.
  if [ -z "$(mci_commands "$folder/trace")" ] && ! grep -aq 'moon over the river' "$folder/out"; then
    echo "$name list: Wine ended before any media command; starting it once more" >&2
    play_case
  fi
  commands=$(mci_commands "$folder/trace" | head -n 2)
  expected=$(printf '+ open "%s" type mpegvideo alias music1\n+ play music1' "$traced_path")
  if [[ $commands != "$expected" ]]; then
    note_failure "$name list: the song was not opened and played; the first commands were:"
    printf '%s\n' "$commands" >&2
  fi
  grep -aq 'moon over the river' "$folder/out" || note_failure "$name list: the lyric line of 月亮.lrc was not shown"
done
end_with_failures
echo "lyricdeck.exe under Wine with code page 936: a UTF-8, a marked UTF-8 and a GBK list each play 月亮.wav with its lyrics"
