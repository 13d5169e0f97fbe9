#!/usr/bin/env bash
# lyricdeck.exe under Wine, in a terminal: lyrics paths that name devices ("CON", "NUL", a
# pipe) are not lyrics files. Reading "CON" would wait for console input for ever; instead the
# player gets to its first media command at once (seen in Wine's +mci trace, which goes to the
# terminal with the rest of standard error).
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
windows_program "$1/lyricdeck.exe"
cd "$work"

# Playback starts at the sixth entry; every entry names a device as its lyrics.
for lyrics in NUL '\\.\pipe\lyricdeck-none' NUL CON NUL CON; do
  printf '%s\r\n%s\r\n' "$lyrics" missing.wav
done >list3.txt

WINEDEBUG=-all,+mci TERM=xterm timeout -k 5 60 script -qefc "wine '$exe'" /dev/null </dev/null >transcript 2>&1 &
player=$!
stop_at_exit "$player"
at_media_or_ended() { grep -q 'missing\.wav' transcript || ! running "$player"; }
wait_until 30000 at_media_or_ended || true
grep -q 'mciSendStringW (L"open \\"missing\.wav\\"' transcript ||
  fail "no media command within 30 s: reading a device as lyrics blocked start-up; the terminal's last lines:" \
    "$(tr -c '[:print:]\n' '.' <transcript | tail -n 5)"
echo "lyricdeck.exe under Wine: device paths as lyrics did not block start-up"
