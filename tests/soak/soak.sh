#!/usr/bin/env bash
# Soak: the real player plays many short songs (one second unless SONG_MS says otherwise) on its
# GStreamer layer in a tmux pane (no X) while its threads, open descriptors and resident memory
# are sampled at every song change. After the first pass through the list, descriptors must not
# grow at all, threads by no more than the idle one GLib's pool may keep, and the memory by at
# most 512 kB, however many songs follow (a leak of 1 kB a song shows after 500); every song must
# have shown its lyrics, in list order.
# Usage: soak.sh PATH_TO_LYRICDECK [SONGS_IN_LIST [SONGS_TO_PLAY [TABLE_STEP [SONG_MS]]]]
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
list_size=${2:-20}
to_play=${3:-50}
step=${4:-5}
song_ms=${5:-1000}
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/proc.sh
source "$(dirname "$0")/../support/proc.sh"
plain_terminal
((to_play > list_size)) || fail "play more songs ($to_play) than the list holds ($list_size)"

write_songs "$list_size" "$song_ms" "$work"

# The player waits for the output log to be attached, so that no song goes unrecorded.
start_pane player "while [ ! -e go ]; do sleep 0.05; done; exec '$player'"
tm pipe-pane -t player -o "cat >>'$work/screen.log'"
pid=$(tm display -p -t player '#{pane_pid}')
touch "$work/go"
started=$(now_ms)

# Playback starts with the sixth entry.
first=$((5 % list_size + 1))
shown=""      # song number on screen at the last look
completed=-1  # songs finished before the one on screen
changed=$(now_ms)
samples=()    # "COMPLETED THREADS FDS RSS_KB", one per song change seen
declare -A at # COMPLETED -> its sample
missed=0      # song changes that fell between two looks (the log below still shows them)

while ((completed < to_play)); do
  picture=$(picture player)
  now=$(song_shown "$picture" || true)
  if [[ -n $now && $now != "$shown" ]]; then
    sample=$(proc_sample "$pid") ||
      fail "the player is gone after $completed songs (status $(tm display -p -t player '#{pane_dead_status} #{pane_dead_signal}'))"
    if [[ -z $shown ]]; then
      # Short songs may go by before the first look; the log below checks where playback began.
      moved=$(((10#$now - first + list_size) % list_size + 1))
    else
      moved=$(((10#$now - 10#$shown + list_size) % list_size))
    fi
    ((moved > 1)) && missed=$((missed + moved - 1))
    completed=$((completed + moved))
    shown=$now
    changed=$(now_ms)
    samples+=("$completed $sample")
    at[$completed]=$sample
  fi
  if (($(now_ms) - changed > 10000)); then
    fail "no song change for 10 s after $completed songs; the screen:"$'\n'"$picture"
  fi
  sleep 0.1
done
elapsed=$(($(now_ms) - started))
proc_sample "$pid" >/dev/null || fail "the player is gone at the end"

# --- the series: one row per TABLE_STEP songs, the end of the first pass and the end
echo "songs  threads  fds  rss_kb"
for entry in "${samples[@]}"; do
  read -r n threads fds rss <<<"$entry"
  if ((n % step == 0 || n == list_size)) || [[ $entry == "${samples[-1]}" ]]; then
    printf '%5d  %7d  %3d  %6d\n' "$n" "$threads" "$fds" "$rss"
  fi
done
echo "songs played: $completed in $((elapsed / 1000)).$((elapsed % 1000 / 100)) s ($missed changes fell between two looks)"

# --- each song took its time: a sink that raced through the audio would end songs early
((elapsed >= completed * song_ms * 95 / 100)) || fail "$completed songs of $song_ms ms ended within $elapsed ms"

# --- every song showed its lyrics, in list order, none skipped and none repeated
mapfile -t order < <(grep -ao 'song [0-9][0-9][0-9]' "$work/screen.log" | cut -c6- | uniq)
((${#order[@]} > completed)) || fail "the output shows ${#order[@]} songs, not the $((completed + 1)) seen"
for ((i = 0; i <= completed; i++)); do
  expected=$(((first - 1 + i) % list_size + 1))
  ((10#${order[i]} == expected)) || fail "song $((i + 1)) played was ${order[i]}, expected $expected"
done

# --- no growth after the first pass. Taken just after a song change, the previous song's
# pipeline is gone and the next one plays, so every sample sees the same set of threads.
baseline=${at[$list_size]:-}
if [[ -z $baseline ]]; then
  # The change at the end of the first pass fell between two looks: the next sample stands in.
  for entry in "${samples[@]}"; do
    read -r n _ <<<"$entry"
    if ((n > list_size)); then baseline=${entry#* }; break; fi
  done
fi
read -r base_threads base_fds base_rss <<<"$baseline"
read -r _ end_threads end_fds end_rss <<<"${samples[-1]}"
threads_allowed=$(threads_allowed_after "$base_threads")
for entry in "${samples[@]}"; do
  read -r n threads fds rss <<<"$entry"
  ((n >= list_size)) || continue
  ((threads <= threads_allowed)) ||
    fail "$threads threads after $n songs, $base_threads after the first pass; now: $(thread_names "$pid")"
  ((fds <= base_fds)) || fail "$fds descriptors after $n songs, $base_fds after the first pass"
done
((end_fds <= base_fds)) || fail "$end_fds descriptors at the end, $base_fds after the first pass"
after=$((completed - list_size))
# Flat: the allocator's own slack, not a cost per song (GStreamer's software volume once kept
# about 4 kB a song, 8 MB over 2,000 songs).
limit=512
growth=$((end_rss - base_rss))
echo "threads at the end: $(thread_names "$pid")"
echo "after the first pass ($list_size songs): threads $base_threads -> $end_threads, descriptors $base_fds -> $end_fds," \
  "RSS $base_rss -> $end_rss kB (growth $growth kB over $after songs, limit $limit kB)"
((growth < limit)) || fail "RSS grew by $growth kB over $after songs (limit $limit kB)"
echo "PASS"
