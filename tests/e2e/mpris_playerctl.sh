#!/usr/bin/env bash
# The player as the desktop sees it over MPRIS, on a private session bus: playerctl finds it,
# switches, pauses, seeks and quits it, reads its metadata and desktop entry; the signals go
# out; a second player takes a name of its own. Without a bus the player starts as fast as before.
# Usage: mpris_playerctl.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
require_tools dbus-run-session dbus-monitor playerctl gdbus
if [[ -z ${LYRICDECK_PRIVATE_BUS:-} ]]; then
  LYRICDECK_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

# Three 30 s songs; each shows "song N" at once, "song N at five" at 5 s, "song N at eight" at 8 s.
for n in 0 1 2; do
  printf '[00:00.10]song %s\n[00:05.00]song %s at five\n[00:08.00]song %s at eight\n' "$n" "$n" "$n" >"$work/s$n.lrc"
  write_wav "$work/s$n.wav" 30000
done
# The first song to play carries tags, which the desktop shows in place of its file's name.
ffmpeg -loglevel error -y -f lavfi -i anullsrc=r=8000:cl=mono -t 30 -c:a pcm_s16le -metadata title="Harbour Lights" \
  -metadata artist="Nova Lights" -metadata album="Night Drive" -metadata track=3 "$work/s2.wav"
write_playlist s0.lrc s0.wav s1.lrc s1.wav s2.lrc s2.wav

pc() { playerctl -p lyricdeck "$@" 2>&1; }
player_pid() { pgrep -n -x -f "$player"; }
# The song whose file the player holds open (s0, s1 or s2), from /proc/PID/fd.
song_open() {
  local fd target
  for fd in /proc/"$1"/fd/*; do
    target=$(readlink "$fd" 2>/dev/null) || continue
    [[ $target == "$work"/s?.wav ]] && { basename "$target" .wav; return 0; }
  done
  return 1
}
holds() { [[ $(song_open "$1") == "$2" ]]; }
shows() { [[ $(picture "$1") == *"$2"* ]]; }
listed() { [[ $(playerctl -l 2>/dev/null) == *"$1"* ]]; }
status_is() { [[ $(pc status) == "$1" ]]; }

dbus-monitor --session "type='signal',path='/org/mpris/MediaPlayer2'" >"$work/signals" 2>&1 &
stop_at_exit $!

start_pane p "'$player'; echo \$? >rc; exec sleep 600"
wait_until 10000 listed lyricdeck || fail "playerctl -l does not list lyricdeck: $(playerctl -l 2>&1)"
pid=$(player_pid)
wait_until 5000 holds "$pid" s2 || note_failure "the first song is not s2 but $(song_open "$pid")"
wait_picture p "$(rows '' '   song 2' '' '')" 5000

# Metadata: the song's tags, its URL and the lyrics with their time tags.
meta=$(pc metadata)
[[ $meta == *"xesam:title"*" Harbour Lights"* ]] || note_failure "no title from the tags in: $meta"
[[ $(pc metadata xesam:artist) == "Nova Lights" ]] || note_failure "no artist from the tags in: $meta"
[[ $(pc metadata xesam:album) == "Night Drive" ]] || note_failure "no album from the tags in: $meta"
[[ $(pc metadata xesam:trackNumber) == 3 ]] || note_failure "no track number from the tags in: $meta"
[[ $meta == *"xesam:url"*"file://$work/s2.wav"* ]] || note_failure "no URL of s2 in: $meta"
[[ $meta == *"[00:05.00]song 2 at five"* ]] || note_failure "no lyrics in: $meta"
[[ $(pc status) == Playing ]] || note_failure "status is $(pc status)"
# The desktop entry that names and pictures the player, on the root interface.
entry=$(gdbus call --session -d org.mpris.MediaPlayer2.lyricdeck -o /org/mpris/MediaPlayer2 \
  -m org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2 DesktopEntry 2>&1)
[[ $entry == "(<'lyricdeck'>,)" ]] || note_failure "DesktopEntry is $entry"

# Next and previous, each once.
pc next >/dev/null
wait_until 3000 holds "$pid" s0 || note_failure "after next the player holds $(song_open "$pid"), not s0"
wait_picture p "$(rows '' '   song 0' '' '')" 3000
pc previous >/dev/null
wait_until 3000 holds "$pid" s2 || note_failure "after previous the player holds $(song_open "$pid"), not s2"

# Going to 5 s shows the line due there; going back to 1 s shows only the first again.
pc position 5.5 >/dev/null
wait_picture p "$(rows '' '   song 2' '   song 2 at five' '')" 2000
pc position 1 >/dev/null
wait_picture p "$(rows '' '   song 2' '' '')" 2000
# Seek by an offset: 4 s on from about 1 s shows the line at five; past the end is the next song.
pc position 4.5+ >/dev/null
wait_picture p "$(rows '' '   song 2' '   song 2 at five' '')" 2000
pc position 60+ >/dev/null
wait_until 3000 holds "$pid" s0 || note_failure "a seek past the end did not go on to s0: $(song_open "$pid")"
pc previous >/dev/null
wait_until 3000 holds "$pid" s2 || note_failure "previous after the seek: $(song_open "$pid")"

# Pause holds the position and the screen.
pc pause >/dev/null
wait_until 2000 status_is Paused || note_failure "status after pause: $(pc status)"
held=$(pc position)
sleep 1.5
[[ $(pc position) == "$held" ]] || note_failure "the position moved while paused: $held, then $(pc position)"
shows p 'song 2' || note_failure "the screen changed while paused: $(picture p)"
pc play >/dev/null
wait_until 2000 status_is Playing || note_failure "status after play: $(pc status)"

# A second player takes a name of its own and does not disturb the first.
mkdir "$work/second" && cp "$work"/s0.* "$work/second/"
printf '%s\n' s0.lrc s0.wav >"$work/second/list3.txt"
tm new-session -d -s q -x 45 -y 4 -c "$work/second" "exec '$player'"
wait_until 5000 listed "lyricdeck.instance" || note_failure "the second player is not listed: $(playerctl -l 2>&1)"
second=$(playerctl -l 2>/dev/null | grep -o 'lyricdeck.instance[0-9]*' | head -1)
[[ $second == "lyricdeck.instance$(pgrep -n -x -f "$player")" ]] || note_failure "second name $second"
[[ $(pc status) == Playing ]] || note_failure "the first player after the second came: $(pc status)"
tm kill-session -t q

# Seeked after a seek, PropertiesChanged on each switch.
sleep 0.3
switches=$(grep -c 'member=PropertiesChanged' "$work/signals" || true)
seeks=$(grep -c 'member=Seeked' "$work/signals" || true)
((switches >= 4)) || note_failure "only $switches PropertiesChanged signals"
((seeks >= 2)) || note_failure "only $seeks Seeked signals"

# Quit gives the terminal back: the player ends as after Ctrl+C.
gdbus call --session -d org.mpris.MediaPlayer2.lyricdeck -o /org/mpris/MediaPlayer2 \
  -m org.mpris.MediaPlayer2.Quit >/dev/null || note_failure "Quit got no reply"
wait_until 3000 none_running "$pid" || note_failure "the player still runs after Quit"
wait_until 3000 test -s "$work/rc" || note_failure "no exit status after Quit"
[[ $(cat "$work/rc" 2>/dev/null) == 130 ]] || note_failure "exit status $(cat "$work/rc" 2>/dev/null) after Quit, not 130 as after Ctrl+C"
[[ $(tm display -p -t p '#{alternate_on} #{cursor_flag}') == "0 1" ]] ||
  note_failure "the terminal was not given back: alternate screen and cursor $(tm display -p -t p '#{alternate_on} #{cursor_flag}')"

# A bus that takes the connection and never answers, and no bus at all: the first lyric shows
# as soon as without MPRIS (the bus is served on a thread of its own).
python3 -c 'import socket,sys,time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(4)
held = [s.accept() for _ in range(4)]
time.sleep(120)' "$work/mute.sock" 2>"$work/mute.log" &
stop_at_exit $!
wait_until 10000 test -S "$work/mute.sock" || fail "the mute bus did not start: $(cat "$work/mute.log")"
first_lyric_ms() {
  local session=$1 bus=$2 started
  started=$(now_ms)
  tm new-session -d -s "$session" -x 45 -y 4 -c "$work" \
    "env -u XDG_RUNTIME_DIR ${bus:+DBUS_SESSION_BUS_ADDRESS=$bus} ${bus:--u DBUS_SESSION_BUS_ADDRESS} '$player'"
  wait_until 5000 shows "$session" 'song 2' || { echo never; return; }
  echo $(($(now_ms) - started))
  tm kill-session -t "$session"
}
mute=$(first_lyric_ms m "unix:path=$work/mute.sock")
none=$(first_lyric_ms n "")
echo "first lyric after start: ${mute} ms with a bus that never answers, ${none} ms without a bus"
[[ $mute != never && $none != never ]] || note_failure "no lyric within 5 s (mute bus: $mute, no bus: $none)"
[[ $mute == never ]] || ((mute < 2000)) || note_failure "the first lyric took $mute ms with a mute bus"

end_with_failures
echo "PASS"
