#!/usr/bin/env bash
# lyricdeck.exe under Wine, in a terminal: lyrics paths that name devices ("CON", "NUL", a
# pipe) are not lyrics files. Reading "CON" would wait for console input for ever; instead the
# player gets to its first media command at once (seen in Wine's +mci trace, which goes to the
# terminal with the rest of standard error).
set -euo pipefail
source "$(dirname "$0")/wine_env.sh" "$2"
start_check "$1/lyricdeck.exe" device_paths
cd "$work"

# Playback starts at the sixth entry; every entry names a device as its lyrics.
for lyrics in NUL '\\.\pipe\lyricdeck-none' NUL CON NUL CON; do
  printf '%s\r\n%s\r\n' "$lyrics" missing.wav
done >list3.txt

WINEDEBUG=-all,+mci TERM=xterm timeout -k 5 60 script -qefc "wine '$exe'" /dev/null </dev/null >transcript 2>&1 &
player=$!
trap 'kill "$player" 2>/dev/null || true' EXIT
start=$SECONDS
while [ $((SECONDS - start)) -lt 30 ] && ! grep -q 'missing\.wav' transcript; do
  kill -0 "$player" 2>/dev/null || break
  sleep 0.2
done
grep -q 'mciSendStringW (L"open \\"missing\.wav\\"' transcript ||
  fail "no media command within 30 s: reading a device as lyrics blocked start-up"
kill "$player" 2>/dev/null || true
wait "$player" 2>/dev/null || true
trap - EXIT

[ "$failures" -eq 0 ] || exit 1
echo "lyricdeck.exe under Wine: device paths as lyrics did not block start-up"
