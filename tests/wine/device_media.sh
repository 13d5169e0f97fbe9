#!/usr/bin/env bash
# lyricdeck.exe under Wine: the media path COM1 is refused like a missing file, at once, and
# never sent to the media device (whose open would block on the port for good). The songs
# around it show the time: a missing file (refused by Wine, then closed), then COM1, then a
# file that plays. A refused song holds the player 1000 ms, so the open of the third comes 1 s
# after the close of the first plus what COM1's refusal took, which must stay under 1 s.
# Usage: device_media.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
source "$(dirname "$0")/wine_env.sh" "$2"
start_check "$1/lyricdeck.exe" device_media
source "$(dirname "$0")/../support/silent_wav.sh"
cd "$work"

# Playback starts at the sixth entry: in a list of three, the third, and wraps to the first.
printf 'none.lrc\nCOM1\nnone.lrc\nsong.wav\nnone.lrc\nmissing.wav\n' >list3.txt
write_wav song.wav 30000

WINEDEBUG=-all,+timestamp,+mci timeout -k 5 60 wine "$exe" </dev/null >out 2>trace &
player=$!
trap 'kill "$player" 2>/dev/null || true; timeout 30 wineserver -k 2>/dev/null || true' EXIT
# The time in ms of the first trace line that sends the command starting with $1.
sent_ms() {
  # Through the environment: awk -v would take the backslashes as escapes.
  START=$1 awk 'index($0, "mciSendStringW (L\"" ENVIRON["START"]) {
    split($0, t, ":"); printf "%d\n", t[1] * 1000; exit }' trace
}
open_ms() { sent_ms "open \\\"$1\\\""; }
for _ in $(seq 300); do
  [ -n "$(open_ms song.wav)" ] && break
  kill -0 "$player" 2>/dev/null || break
  sleep 0.1
done

first=$(sent_ms "close music1")
last=$(open_ms song.wav)
[ -z "$(open_ms COM1)" ] || fail "an open of COM1 was sent to the media device"
if [ -z "$first" ] || [ -z "$last" ]; then
  fail "the song after COM1 was never opened (missing.wav closed at ${first:-never}): COM1 blocked"
else
  took=$((last - first - 1000))
  echo "COM1 refused in $took ms beyond the 1000 ms hold"
  [ "$took" -lt 1000 ] || fail "COM1 took $took ms to be refused"
fi

[ "$failures" -eq 0 ] || exit 1
echo "lyricdeck.exe under Wine: the media path COM1 refused at once, never sent"
