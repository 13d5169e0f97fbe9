#!/usr/bin/env bash
# A song with 9.4 million tiny lyric lines (85 MB), played under address-space limits stepped
# up from just above the player's steady state: in tmux and without a terminal, each with and
# without a private session bus, one run per step. Whatever allocation runs out after the load
# (the song's own copy of its lyrics, the desktop's, a log line, a drawn line), the song plays
# on and nothing ends by a signal; Ctrl+C ends the player and gives the terminal back.
# Usage: tmux_out_of_memory.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
require_tools dbus-daemon gdbus
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

write_wav "$work/a.wav" 30000
# The first line shows at once; the tiny ones come at 1 s.
{
  printf '[00:00.10]tiny song begins\n'
  awk 'BEGIN { for (i = 0; i < 9400000; i++) print "[00:01]x" }'
} >"$work/tiny.lrc"
printf '[00:00.10]one line\n' >"$work/one.lrc"

bus=unix:path=$work/bus.sock
dbus-daemon --session --nofork --address="$bus" 2>"$work/bus.log" &
stop_at_exit $!
wait_until 10000 test -S "$work/bus.sock" || fail "the private bus did not start: $(cat "$work/bus.log")"
# gdbus here asks this bus alone; each run of the player is given it or none.
export DBUS_SESSION_BUS_ADDRESS=$bus

# The environment of a run: with the private bus, or with none to be found.
with_bus() { echo "DBUS_SESSION_BUS_ADDRESS=$bus"; }
without_bus() { echo "-u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR"; }

log_of() { cat "$work/state_$1/lyricdeck/lyricdeck.log" 2>/dev/null; }
logged() { [[ $(log_of "$1") == *"$2"* ]]; }
vm_kib() { awk '$1 == "VmSize:" { print $2 }' "/proc/$1/status"; }

# Runs the player without a terminal, unlimited, on list LYRICS MEDIA as run NAME, until its
# log holds WHAT, in environment ENV; prints its address space then (KiB).
settled_size() {
  local name=$1 lyrics=$2 media=$3 what=$4 environment=${5:-$(without_bus)} pid size
  mkdir -p "$work/$name"
  ln -sf "$work/$lyrics" "$work/$name/$lyrics"
  ln -sf "$work/a.wav" "$work/$name/a.wav"
  printf '%s\n' "$lyrics" "$media" >"$work/$name/list3.txt"
  # shellcheck disable=SC2086 # the env arguments are words
  (cd "$work/$name" && XDG_STATE_HOME=$work/state_$name exec env $environment "$player" </dev/null >/dev/null 2>&1) &
  pid=$!
  wait_until 30000 logged "$name" "$what" || { stop "$pid"; fail "$name: never logged $what"; }
  sleep 0.5
  size=$(vm_kib "$pid")
  stop "$pid"
  echo "$size"
}

# The steady state, from runs that never reach the song's start with the big file: what its
# load leaves (L), what the player holds without it (C), and with a song playing (P, with and
# without the bus). Playing it holds L, the song's own copy of the lines (L - C) and the song
# (P - C); measured so, it is the same for today's player and for one that copies more.
loaded=$(settled_size load tiny.lrc none.wav 'open "none.wav"')
bare=$(settled_size bare one.lrc none.wav 'open "none.wav"')
playing_without_bus=$(settled_size playing one.lrc a.wav 'open "a.wav": opened')
playing_with_bus=$(settled_size playing_on_bus one.lrc a.wav 'open "a.wav": opened' "$(with_bus)")
# Five steps per kind of run, from just above the steady state to where a whole second copy
# of the lyrics text (113 MB) would fit: 20 runs of about 5 s keep the test near two minutes.
declare -A limits
for bus_kind in with_bus without_bus; do
  playing_var=playing_$bus_kind
  steady=$((2 * loaded - 2 * bare + ${!playing_var} - bare))
  echo "steady state $bus_kind: $steady KiB (load leaves $loaded, bare $bare, playing ${!playing_var})"
  limits[$bus_kind]=""
  for percent in 5 8 11 14 17; do limits[$bus_kind]+=" $((steady + steady * percent / 100))"; done
done
write_playlist tiny.lrc a.wav

# What each run found: whether the lyrics showed and the desktop got them.
summary=()

tty_of() { tm display -p -t "$1" '#{pane_tty}'; }
in_key_mode() { [[ $(stty -F "$(tty_of "$1")" -a) == *-icanon* ]]; }
shows() { [[ $(picture "$1") == *"$2"* ]]; }
# The song has started (its first line drawn), or the player has ended.
started_in_pane() { shows "$1" "tiny song begins" || [ -s "$work/rc" ]; }
started_in_file() { grep -q "tiny song begins" "$work/$1.out" || ! running "$2"; }
# How long a song that lost its lyrics is given to end the player, if it were to.
no_lyrics_wait_ms=10000

# Asks the desktop's question of a player on the bus: its metadata, lyrics included. Prints
# how many bytes of lyrics came back, or "no answer".
asked_lyrics() {
  local reply
  reply=$(timeout 10 gdbus call --session -d org.mpris.MediaPlayer2.lyricdeck -o /org/mpris/MediaPlayer2 \
    -m org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player Metadata 2>&1) || { echo "no answer"; return; }
  local lyrics=${reply#*\'xesam:asText\': <\'}
  [[ $lyrics != "$reply" ]] || { echo "none"; return; }
  lyrics=${lyrics%%\'>*}
  echo "${#lyrics} bytes"
}
on_bus() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
  -m org.freedesktop.DBus.NameHasOwner org.mpris.MediaPlayer2.lyricdeck 2>/dev/null | grep -q true; }

# One run in a tmux pane: RUN (a name), LIMIT (KiB), ENV (env arguments).
run_in_tmux() {
  local run=$1 limit=$2 environment=$3 shown=no asked=-
  rm -f "$work"/{before,rc}
  start_pane "$run" "ulimit -c 0; trap : INT; stty -g >before; ulimit -v $limit; XDG_STATE_HOME=$work/state_$run env $environment '$player'; echo \$? >rc; while :; do sleep 60; done"
  wait_until 20000 in_key_mode "$run" || { note_failure "$run: the player never took the keys"; return; }
  wait_until 30000 logged "$run" 'open "a.wav"' || { note_failure "$run: the song never opened: $(log_of "$run")"; return; }
  wait_until "$no_lyrics_wait_ms" started_in_pane "$run" || true
  if shows "$run" "tiny song begins"; then shown=yes; fi
  if [[ $environment == DBUS* ]] && [ ! -s "$work/rc" ] && wait_until 5000 on_bus; then asked=$(asked_lyrics); fi
  sleep 0.5
  if [ -s "$work/rc" ]; then
    note_failure "$run: the player ended by itself with status $(cat "$work/rc"): $(log_of "$run" | tail -1)"
    return
  fi
  tm send-keys -t "$run" C-c
  wait_until 10000 test -s "$work/rc" || { note_failure "$run: Ctrl+C did not end the player"; return; }
  [[ $(cat "$work/rc") == 130 ]] || note_failure "$run: exit status $(cat "$work/rc"), expected 130"
  [[ $(stty -F "$(tty_of "$run")" -g) == "$(cat "$work/before")" ]] ||
    note_failure "$run: the terminal settings were not given back"
  [[ $(tm display -p -t "$run" '#{alternate_on} #{cursor_flag}') == "0 1" ]] ||
    note_failure "$run: the alternate screen or the hidden cursor stayed"
  tm kill-session -t "$run"
  summary+=("$run: lyrics shown $shown, desktop lyrics $asked")
}

# One run without a terminal (its own session, output to a file): RUN, LIMIT, ENV. SIGINT as
# Ctrl+C would send it; a background job of a script would otherwise start with it ignored.
run_without_terminal() {
  local run=$1 limit=$2 environment=$3 pid status shown=no asked=-
  # shellcheck disable=SC2086 # the env arguments are words
  (cd "$work"; ulimit -c 0; ulimit -v "$limit"; XDG_STATE_HOME=$work/state_$run exec setsid env --default-signal=INT $environment \
    "$player" </dev/null >"$work/$run.out" 2>&1) &
  pid=$!
  wait_until 30000 logged "$run" 'open "a.wav"' || { note_failure "$run: the song never opened: $(log_of "$run")"; stop "$pid"; return; }
  wait_until "$no_lyrics_wait_ms" started_in_file "$run" "$pid" || true
  if grep -q "tiny song begins" "$work/$run.out"; then shown=yes; fi
  if [[ $environment == DBUS* ]] && running "$pid" && wait_until 5000 on_bus; then asked=$(asked_lyrics); fi
  sleep 0.5
  if ! running "$pid"; then
    wait "$pid" && status=0 || status=$?
    note_failure "$run: the player ended by itself with status $status: $(log_of "$run" | tail -1)"
    return
  fi
  kill -INT "$pid"
  wait_until 10000 none_running "$pid" || { note_failure "$run: SIGINT did not end the player"; stop "$pid"; return; }
  wait "$pid" && status=0 || status=$?
  [[ $status == 130 ]] || note_failure "$run: exit status $status after SIGINT, expected 130"
  summary+=("$run: lyrics shown $shown, desktop lyrics $asked")
}

for bus_kind in with_bus without_bus; do
  for limit in ${limits[$bus_kind]}; do
    run_in_tmux "tmux_${bus_kind}_$limit" "$limit" "$($bus_kind)"
    run_without_terminal "plain_${bus_kind}_$limit" "$limit" "$($bus_kind)"
  done
done
printf '%s\n' "${summary[@]}"
! grep -l "ends: an uncaught exception" "$work"/state_*/lyricdeck/lyricdeck.log 2>/dev/null ||
  note_failure "a run ended by an uncaught exception (logs above)"
end_with_failures
echo "PASS"
