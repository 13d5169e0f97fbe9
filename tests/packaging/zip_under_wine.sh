#!/usr/bin/env bash
# The Windows ZIP as a user gets it: unpacked, and both programs started from its own folder
# under Wine. textprobe.exe prints the demo lyrics and "End"; lyricdeck.exe opens and plays the
# demo's sixth entry and shows its first lyric line.
# Arguments: the folder where check_packages.sh built the packages, the Wine run folder.
set -euo pipefail
packages=$1
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"

zip=$(ls "$packages"/zip/*.zip 2>/dev/null | head -n 1 || true)
[ -n "$zip" ] || fail "no ZIP in $packages/zip: the package check builds it first"
unzip -q "$zip" -d "$work"
folder=$(ls -d "$work"/*/)
cd "$folder"

# textprobe.exe: the lyrics on the redirected standard output (text mode: CR LF line ends),
# "End" on the console, which Wine shows on the terminal that standard error is on.
TERM=xterm timeout -k 5 30 script -qefc "wine textprobe.exe </dev/null >'$work/lyrics'" /dev/null \
  </dev/null >"$work/console" || note_failure "textprobe.exe exited with $?"
sed 's/$/\r/' Moonfall.lrc >"$work/lyrics.expected"
if ! cmp -s "$work/lyrics.expected" "$work/lyrics"; then
  note_failure "textprobe.exe did not print the demo's Moonfall.lrc"
  diff <(tr -d '\r' <"$work/lyrics.expected") <(tr -d '\r' <"$work/lyrics") | head >&2 || true
fi
sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console" | tr -d '\r' | grep -qx 'End' ||
  note_failure "textprobe.exe did not show \"End\" on the console"

# lyricdeck.exe: the sixth entry of list3.txt, its media file opened and played.
[ -f list3.txt ] || fail "no list3.txt beside lyricdeck.exe"
lyrics=$(tr -d '\r' <list3.txt | sed -n 11p)
media=$(tr -d '\r' <list3.txt | sed -n 12p)
first_line=$(tr -d '\r' <"$lyrics" | sed -n 's/^\[[0-9][0-9]:[0-9][0-9]\.[0-9]*\]//p' | head -n 1)
[ -n "$media" ] && [ -n "$first_line" ] || fail "the demo has no sixth entry with lyrics"

WINEDEBUG=-all,+mci timeout -k 5 60 wine lyricdeck.exe </dev/null >"$work/out" 2>"$work/err" &
player=$!
stop_at_exit "$player"
first_line_or_ended() { grep -qF "$first_line" "$work/out" || ! running "$player"; }
wait_until 45000 first_line_or_ended || true
stop "$player"

# The player's first media command, and whether Wine took it.
taken=$(mci_commands "$work/err" | head -n 1)
[ "$taken" = "+ open \"$media\" type mpegvideo alias music1" ] ||
  note_failure "the first media command was '$taken', not the open of $media, the sixth entry's media file"
grep -qF 'mciSendStringW (L"play music1"' "$work/err" || note_failure "$media was not played"
grep -q '无法' "$work/err" && note_failure "lyricdeck.exe reported a file it could not open or play"
grep -qF "$first_line" "$work/out" || note_failure "the first lyric line of $lyrics never appeared"

((failures == 0)) || tail -n 20 "$work/err" >&2
end_with_failures
echo "from $(basename "$folder"): textprobe.exe printed $lyrics and End; lyricdeck.exe opened $media and showed \"$first_line\""
