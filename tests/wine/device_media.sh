#!/usr/bin/env bash
# lyricdeck.exe under Wine: the media path COM1 is refused like a missing file, at once, and
# never sent to the media device (whose open would block on the port for good). The songs
# around it show the time: a missing file (refused by Wine, then closed), then COM1, then a
# file that plays. A refused song holds the player 1000 ms, so the open of the third comes 1 s
# after the close of the first plus what COM1's refusal took, which must stay under 1 s.
# Usage: device_media.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
windows_program "$1/lyricdeck.exe"
at_exit stop_wine
cd "$work"

# Playback starts at the sixth entry: in a list of three, the third, and wraps to the first.
write_playlist none.lrc COM1 none.lrc song.wav none.lrc missing.wav
write_wav song.wav 30000

WINEDEBUG=-all,+timestamp,+mci timeout -k 5 60 wine "$exe" </dev/null >out 2>trace &
player=$!
stop_at_exit "$player"
# The time in ms of the first trace line that sends the command starting with $1.
sent_ms() {
  # Through the environment: awk -v would take the backslashes as escapes.
  START=$1 awk 'index($0, "mciSendStringW (L\"" ENVIRON["START"]) {
    split($0, t, ":"); printf "%d\n", t[1] * 1000; exit }' trace
}
open_ms() { sent_ms "open \\\"$1\\\""; }
song_opened() { [ -n "$(open_ms song.wav)" ] || ! running "$player"; }
wait_until 30000 song_opened || true

first=$(sent_ms "close music1")
last=$(open_ms song.wav)
[ -z "$(open_ms COM1)" ] || note_failure "an open of COM1 was sent to the media device"
if [ -z "$first" ] || [ -z "$last" ]; then
  note_failure "the song after COM1 was never opened (missing.wav closed at ${first:-never}): COM1 blocked"
else
  took=$((last - first - 1000))
  echo "COM1 refused in $took ms beyond the 1000 ms hold"
  [ "$took" -lt 1000 ] || note_failure "COM1 took $took ms to be refused"
fi

end_with_failures
echo "lyricdeck.exe under Wine: the media path COM1 refused at once, never sent"
