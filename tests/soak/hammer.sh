#!/usr/bin/env bash
# Hammer: while the real player plays, its four hotkeys are pressed hundreds of times at random
# gaps through the X server (Xvfb, openbox), the player sitting in a tmux pane inside an xterm
# so that the pane's picture can be read. Afterwards it must still play songs to their end and
# on to the next, hold as many threads and descriptors as before, and the screen must never
# have shown anything but fixture lyric lines, at most three of them.
# Usage: hammer.sh PATH_TO_LYRICDECK [SECONDS [SEED]]   (the same seed presses the same keys)
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
seconds=${2:-40}
seed=${3:-1}

# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
require_tools Xvfb openbox xterm xdotool xprop tmux awk
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/proc.sh
source "$(dirname "$0")/../support/proc.sh"
echo "seed $seed (rerun with: $0 PATH_TO_LYRICDECK $seconds $seed)"

# --- five songs of 2.5 s; playback starts at the sixth entry, which wraps to the first
songs=5
write_songs "$songs" 2500 "$work"
next_of() { echo $((10#$1 % songs + 1)); }

# --- the X server, the window manager, and the player in a tmux pane inside an xterm
start_xvfb
start_openbox

title="lyricdeck-hammer-$$"
# The pane inherits the xterm's DISPLAY and WINDOWID: the player's window is the xterm.
(cd "$work" && exec xterm -T "$title" -geometry 45x4+0+0 -xrm 'XTerm*allowWindowOps: true' \
  -e "${tmux_command[@]}" new-session -s player \
  "while [ ! -e go ]; do sleep 0.05; done; exec '$player'") >"$work/xterm.log" 2>&1 &
stop_at_exit $!
has_session() { tm has-session -t player 2>/dev/null; }
wait_until 10000 has_session || fail "tmux did not start in the xterm"
size=$(tm display -p -t player '#{pane_width}x#{pane_height}')
[[ $size == 45x4 ]] || fail "pane is $size, not 45x4"
pid=$(tm display -p -t player '#{pane_pid}')
stop_at_exit "$pid"
touch "$work/go"

wait_until 10000 find_window "$title" || fail "the player's terminal window did not appear"
# Opacity is the player's first act on its window: the pane does reach the X display.
has_some_opacity() { property _NET_WM_WINDOW_OPACITY | grep -q '= [0-9]'; }
wait_until 10000 has_some_opacity || fail "the player did not set its window's opacity: is DISPLAY passed into the pane?"
xdotool windowactivate "$window" 2>/dev/null || true

# How the player ended, for a failure message: the pane's exit status, the X server's state,
# and the last picture (tmux writes its own line onto a pane whose program ended).
ending() {
  local server_state="running"
  running "$xvfb_pid" || server_state="gone"
  printf 'pane dead: %s, exit status: %s, X server %s; the picture:\n%s' \
    "$(tm display -p -t player '#{pane_dead}' 2>&1)" "$(tm display -p -t player '#{pane_dead_status}' 2>&1)" \
    "$server_state" "$(tm capture-pane -p -t player 2>&1)"
}

# --- watching the screen: every picture must be sane; $song is the song it shows, if any
song=""
look() {
  local shot why
  shot=$(picture player)
  running "$pid" || fail "the player died; seed $seed; $(ending)"
  why=$(screen_sane "$shot") || fail "the screen went wrong ($why); seed $seed; the picture:"$'\n'"$shot"
  song=$(song_shown "$shot" || true)
}
# Takes the counts just after a song has played to its end and the next one begun, the same
# moment of the song cycle before and after the storm: one pipeline open, none being built or
# torn down. A change to any other song (a hotkey still acting) starts the wait over.
# Leaves "THREADS FDS RSS_KB" in $counts.
counts=""
sample_at_song_change() {
  local deadline=$(($(now_ms) + 20000)) from=""
  while :; do
    look
    [[ -n $song && -n $from ]] && ((10#$song == $(next_of "$from"))) && break
    [[ -n $song ]] && from=$song
    (($(now_ms) < deadline)) || fail "no song played on to the next within 20 s ($1); last seen: ${from:-none}"
    sleep 0.05
  done
  counts=$(proc_sample "$pid") || fail "the player is gone ($1); $(ending)"
}

sample_at_song_change "before the keys"
before=$counts
names_before=$(thread_names "$pid")

# --- the storm: one xdotool run presses the planned keys; gaps from 3 to 300 ms (even on a
# log scale), holds from 5 to 100 ms, and now and then two hotkeys under one Ctrl
plan=$(awk -v seed="$seed" -v total_ms=$((seconds * 1000)) 'BEGIN {
  srand(seed)
  split("Right Left t m", keys, " ")
  for (spent = 0; spent < total_ms; presses++) {
    hold = int(5 + rand() * 96); gap = int(3 * 100 ^ rand())
    first = keys[int(rand() * 4) + 1]
    printf "keydown --delay 0 ctrl keydown --delay 0 %s sleep %.3f keyup --delay 0 %s ", first, hold / 1000, first
    if (rand() < 0.1) {
      second = keys[int(rand() * 4) + 1]
      printf "keydown --delay 0 %s sleep %.3f keyup --delay 0 %s ", second, hold / 1000, second
      presses++; spent += hold
    }
    printf "keyup --delay 0 ctrl sleep %.3f\n", gap / 1000
    spent += hold + gap
  }
  printf "presses %d\n", presses
}')
presses=$(sed -n 's/^presses //p' <<<"$plan")
read -ra steps <<<"$(grep -v '^presses' <<<"$plan" | tr '\n' ' ')"
storm_start=$(now_ms)
xdotool "${steps[@]}" >"$work/xdotool.log" 2>&1 &
storm=$!
stop_at_exit "$storm"

echo "time_s  threads  fds  rss_kb  (during the keys)"
next_row=0
forward=0 back=0 other=0 # song changes seen; only Ctrl+Left goes back
was=$song                 # the last song seen; the screen is blank between two songs
while running "$storm"; do
  look
  if [[ -n $was && -n $song && $song != "$was" ]]; then
    if ((10#$song == $(next_of "$was"))); then
      forward=$((forward + 1))
    elif ((10#$was == $(next_of "$song"))); then
      back=$((back + 1))
    else
      other=$((other + 1))
    fi
  fi
  [[ -z $song ]] || was=$song
  if (($(now_ms) >= next_row)); then
    sample=$(proc_sample "$pid") || fail "the player died during the keys; seed $seed; $(ending)"
    read -r threads fds rss <<<"$sample"
    printf '%6d  %7d  %3d  %6d\n' $((($(now_ms) - storm_start) / 1000)) "$threads" "$fds" "$rss"
    next_row=$(($(now_ms) + 5000))
  fi
  sleep 0.1
done
wait "$storm" || fail "xdotool failed: $(tail -n3 "$work/xdotool.log")"
storm_ms=$(($(now_ms) - storm_start))
xdotool keyup Right Left t m ctrl 2>/dev/null || true
echo "presses sent: $presses in $((storm_ms / 1000)) s; song changes seen: $forward forward, $back back, $other further"
((back > 0)) || fail "no song went back: did the keys reach the player? seed $seed"

# --- afterwards: it still plays a song to its end and the next one, with the same counts
read -r threads_before fds_before rss_before <<<"$before"
threads_allowed=$(threads_allowed_after "$threads_before")
# A pipeline thread of the song just closed may not have ended yet on a busy machine: a count
# above that is taken again at the next two song changes, and only one that stays up counts.
for attempt in 1 2 3; do
  sample_at_song_change "after the keys"
  after=$counts
  read -r threads_after fds_after rss_after <<<"$after"
  ((threads_after <= threads_allowed && fds_after <= fds_before)) && break
  echo "threads $threads_after ($(thread_names "$pid")), descriptors $fds_after at song change $attempt after the keys"
done
[[ $(tm display -p -t player '#{pane_dead}') == 0 ]] || fail "the player ended; seed $seed"
echo "threads $threads_before -> $threads_after, descriptors $fds_before -> $fds_after, RSS $rss_before -> $rss_after kB"
((threads_after <= threads_allowed)) ||
  fail "threads grew from $threads_before ($names_before) to $threads_after ($(thread_names "$pid")); seed $seed"
((fds_after <= fds_before)) || fail "descriptors grew from $fds_before to $fds_after; seed $seed"
look
echo "PASS"
