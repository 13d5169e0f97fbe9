#!/usr/bin/env bash
# lyricdeck.exe under Wine: a missing file is reported and skipped, the next song plays with its
# lyrics, and the media commands that reach Wine's media layer are the expected texts in order.
# Wine's +mci trace channel shows every command string and whether a device took it.
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
windows_program "$1/lyricdeck.exe"
cd "$work"

# Playback starts at the sixth entry: its media file is missing, the seventh is real.
{
  for n in one two three four five; do printf '%s.lrc\r\n%s.wav\r\n' "$n" "$n"; done
  printf 'six.lrc\r\nmissing.wav\r\nseven.lrc\r\nseven.wav\r\neight.lrc\r\neight.wav\r\n'
} >list3.txt
printf '[00:00.10]Nobody hears the sixth song\r\n' >six.lrc
printf '%s\r\n' '[ti:Seven]' '[00:00.30]Lanterns wake along the pier' \
  '[00:00.90]Bells count the tide back in' '[00:01.50]Morning finds the harbour still' >seven.lrc
write_wav seven.wav 3000
printf '[00:00.20]The eighth song\r\n' >eight.lrc
write_wav eight.wav 3000

lines=('Lanterns wake along the pier' 'Bells count the tide back in' 'Morning finds the harbour still')

# Plays until a second after the last lyric line, or a deadline; sets status to the exit status
# if the player ended by itself, or to "" if it was stopped.
# Wine's own errors go to standard error too, so that a start that fails says why.
last_line_or_ended() { grep -qF "${lines[2]}" out || ! running "$player"; }
play_until_last_line() {
  start=$SECONDS
  WINEDEBUG=-all,+mci,err+all timeout -k 5 60 wine "$exe" </dev/null >out 2>err &
  player=$!
  stop_at_exit "$player"
  if wait_until 30000 last_line_or_ended && running "$player"; then sleep 1; fi
  status=
  if running "$player"; then
    stop "$player"
  else
    wait "$player" && status=0 || status=$?
  fi
  echo "ran for $((SECONDS - start)) s"
}

show_output() {
  head -n 20 out >&2
  grep -v '^[0-9a-f:]*trace:mci' err | head -n 40 >&2
}

# Wine ends with status 1 when it cannot bring the process up (its reason is then in out or err);
# the program itself never ends with 1. Such a start, with not one media command sent, is
# Wine's and gets one more try; anything else counts.
play_until_last_line
if [ "$status" = 1 ] && ! grep -q 'trace:mci:mciSendStringW' err; then
  echo "Wine did not start lyricdeck.exe (status 1); what it printed:" >&2
  show_output
  echo "starting it once more" >&2
  play_until_last_line
fi
if [ -n "$status" ]; then
  note_failure "lyricdeck.exe ended by itself (status $status): it should play without end; what it printed:"
  show_output
fi

mci_commands err >sent
sed -n 's/^+ //p' sent >taken

expected_start=(
  'open "missing.wav" type mpegvideo alias music1'
  'open "seven.wav" type mpegvideo alias music2'
  'play music2'
  'status "music2" length'
)
head -n ${#expected_start[@]} taken >taken_start
if ! diff <(printf '%s\n' "${expected_start[@]}") taken_start >&2; then
  note_failure "the media layer did not get the expected commands first (diff above: expected, got)"
fi

# Then only position queries: the quoted one, each followed by the unquoted one (once more while
# the lyrics are shown), until the player was stopped.
shape=$(tail -n +$((${#expected_start[@]} + 1)) taken | awk '
  $0 == "status \"music2\" position" { printf "Q"; next }
  $0 == "status music2 position" { printf "U"; next }
  { printf "X" }')
if ! [[ $shape =~ ^(QUU?)+Q?$ ]]; then
  note_failure "after the length query the commands were not position queries in pairs: $shape"
  tail -n +$((${#expected_start[@]} + 1)) taken | grep -v 'position$' | head >&2
fi
if [ "${#shape}" -lt 20 ]; then
  note_failure "only ${#shape} position queries: the seventh song was not followed while it played"
fi

# Nothing was played or measured for the file that could not be opened.
if grep -E '^[-+] (play music1|status "?music1"? length)$' sent >&2; then
  note_failure "the player went on with the media file that could not be opened"
fi

# The length reply proves that the alias names the 3 s WAV; rising positions, that it plays.
replies=$(grep -o 'trace:mci:mciSendStringW => 2/ 0 (L"[0-9]*")' err | grep -o '[0-9]*")$' | tr -d '")')
length=$(awk -v n="$(grep -n -m1 -F 'status \"music2\" length' err | cut -d: -f1)" 'NR > n && /=> 2\/ 0 \(L"/ { sub(/.*\(L"/, ""); sub(/"\).*/, ""); print; exit }' err)
[ "$length" = 3000 ] || note_failure "the length of seven.wav was reported as '$length', not 3000"
highest=$(sort -n <<<"$replies" | grep -vx 3000 | tail -n 1)
[ "${highest:-0}" -ge 1500 ] || note_failure "the position never passed the last lyric line (highest: ${highest:-none})"

# The error message comes after the failed open and before the next song is opened.
message_at=$(grep -n -m1 -F '无法打开文件！' err | cut -d: -f1 || true)
first_open=$(grep -n -m1 -F 'alias music1"' err | cut -d: -f1 || true)
second_open=$(grep -n -m1 -F 'alias music2"' err | cut -d: -f1 || true)
if [ -z "$message_at" ]; then
  note_failure "no \"无法打开文件！\" on standard error"
elif ! [ "${first_open:-0}" -lt "$message_at" ] || ! [ "$message_at" -lt "${second_open:-0}" ]; then
  note_failure "\"无法打开文件！\" came at line $message_at of standard error, not between the two opens"
fi
if grep -q '无法播放文件' err; then
  note_failure "seven.wav could not be played"
fi

# The lyric lines on standard output, in order; none of the song that could not be opened.
previous=-1
for line in "${lines[@]}"; do
  at=$(grep -b -o -m1 -F "$line" out | head -n 1 | cut -d: -f1 || true)
  if [ -z "$at" ]; then
    note_failure "lyric line \"$line\" never shown"
  elif [ "$at" -le "$previous" ]; then
    note_failure "lyric line \"$line\" shown before the line that comes before it"
  else
    previous=$at
  fi
done
grep -q 'Nobody hears' out && note_failure "lyrics of the song whose media file is missing were shown"
grep -q 'What fuck' out && note_failure "the length query failed"

if ((failures > 0)); then
  echo "standard output:" >&2
  od -c out | tail -n 20 >&2
fi
end_with_failures
echo "lyricdeck.exe under Wine: missing file reported, next song played with its lyrics, $(wc -l <taken) commands taken as expected"
