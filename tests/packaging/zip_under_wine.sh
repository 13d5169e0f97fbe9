#!/usr/bin/env bash
# The Windows ZIP as a user gets it: unpacked, and both programs started from its own folder
# under Wine. textprobe.exe prints the demo lyrics and "End"; lyricdeck.exe opens and plays the
# demo's sixth entry and shows its first lyric line.
# Arguments: the folder where check_packages.sh built the packages, the Wine run folder.
set -euo pipefail
packages=$1
source "$(dirname "$0")/../wine/wine_env.sh" "$2"

zip=$(ls "$packages"/zip/*.zip 2>/dev/null | head -n 1 || true)
[ -n "$zip" ] || { echo "no ZIP in $packages/zip: the package check builds it first" >&2; exit 1; }
work=$run_dir/zip-user
rm -rf "$work"
mkdir -p "$work"
unzip -q "$zip" -d "$work"
folder=$(ls -d "$work"/*/)
cd "$folder"

# textprobe.exe: the lyrics on the redirected standard output (text mode: CR LF line ends),
# "End" on the console, which Wine shows on the terminal that standard error is on.
TERM=xterm timeout -k 5 30 script -qefc "wine textprobe.exe </dev/null >'$work/lyrics'" /dev/null \
  </dev/null >"$work/console" || fail "textprobe.exe exited with $?"
sed 's/$/\r/' Moonfall.lrc >"$work/lyrics.expected"
if ! cmp -s "$work/lyrics.expected" "$work/lyrics"; then
  fail "textprobe.exe did not print the demo's Moonfall.lrc"
  diff <(tr -d '\r' <"$work/lyrics.expected") <(tr -d '\r' <"$work/lyrics") | head >&2 || true
fi
sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console" | tr -d '\r' | grep -qx 'End' ||
  fail "textprobe.exe did not show \"End\" on the console"

# lyricdeck.exe: the sixth entry of list3.txt, its media file opened and played.
[ -f list3.txt ] || { fail "no list3.txt beside lyricdeck.exe"; exit 1; }
lyrics=$(tr -d '\r' <list3.txt | sed -n 11p)
media=$(tr -d '\r' <list3.txt | sed -n 12p)
first_line=$(tr -d '\r' <"$lyrics" | sed -n 's/^\[[0-9][0-9]:[0-9][0-9]\.[0-9]*\]//p' | head -n 1)
[ -n "$media" ] && [ -n "$first_line" ] || { echo "the demo has no sixth entry with lyrics" >&2; exit 1; }

start=$SECONDS
WINEDEBUG=-all,+mci timeout -k 5 60 wine lyricdeck.exe </dev/null >"$work/out" 2>"$work/err" &
player=$!
trap 'kill "$player" 2>/dev/null || true' EXIT
while [ $((SECONDS - start)) -lt 45 ] && kill -0 "$player" 2>/dev/null; do
  grep -qF "$first_line" "$work/out" && break
  sleep 0.2
done
kill "$player" 2>/dev/null || true
wait "$player" 2>/dev/null || true
trap - EXIT

# The player's first media command (with the verb line after it that shows Wine parsed it).
taken=$(awk '
  /trace:mci:mciSendStringW \(L"/ { if (n++) exit; sub(/.*mciSendStringW \(L"/, ""); sub(/", [0-9A-Fa-f]+, .*/, ""); cmd = $0; next }
  /trace:mci:mciSendStringW verb=/ && n == 1 { print cmd; exit }' "$work/err")
[ "$taken" = "open \\\"$media\\\" type mpegvideo alias music1" ] ||
  fail "the first media command was '$taken', not the open of $media, the sixth entry's media file"
grep -qF 'mciSendStringW (L"play music1"' "$work/err" || fail "$media was not played"
grep -q '无法' "$work/err" && fail "lyricdeck.exe reported a file it could not open or play"
grep -qF "$first_line" "$work/out" || fail "the first lyric line of $lyrics never appeared"

[ "$failures" -eq 0 ] || { tail -n 20 "$work/err" >&2; exit 1; }
echo "from $(basename "$folder"): textprobe.exe printed $lyrics and End; lyricdeck.exe opened $media and showed \"$first_line\""
