# shellcheck shell=bash
# The soak runs: what a running process holds, read from /proc, the fixture songs they play and
# what a sane screen of them looks like. Sourced after lib.sh.

# Prints "THREADS FDS RSS_KB" of process $1; fails when it is gone.
proc_sample() {
  local pid=$1 threads="" rss="" key value rest status
  # Read whole in one go: read's seeking back between lines makes the kernel write the file
  # afresh, and a value that changed length in between shifts the rest (VmRSS went missing).
  status=$(cat "/proc/$pid/status" 2>/dev/null) || return 1
  while read -r key value rest; do
    case $key in
      Threads:) threads=$value ;;
      VmRSS:) rss=$value ;;
    esac
  done <<<"$status"
  local entries=("/proc/$pid/fd/"*)
  [[ ${entries[0]} != *"*" ]] || return 1
  [ -n "$threads" ] && [ -n "$rss" ] || return 1
  echo "$threads ${#entries[@]} $rss"
}

# The names of process $1's threads, sorted, on one line.
thread_names() { cat /proc/"$1"/task/*/comm 2>/dev/null | sort | tr '\n' ' '; }

# The most threads a player that held $1 may hold later on. GStreamer runs its streaming
# threads from GLib's pool, which keeps up to two idle threads (each for as long as it is used
# again within 15 s). Mostly one is idle between songs; a song change that comes while the old
# song's thread is still busy makes the second, and the songs that follow can keep both in use.
# So one thread more is the pool, not growth: a leak grows by one at each song change.
threads_allowed_after() { echo $(($1 + 1)); }

# The lyric text of song $1 (a number), line $2 (1 or 2): short enough for one 45-column row.
lyric_text() {
  local words=("opens the door" "walks out slowly")
  printf 'song %03d %s' "$1" "${words[$2 - 1]}"
}

# Writes $1 songs sNNN.wav / sNNN.lrc of $2 ms each into folder $3, and their list3.txt.
# Line 1 shows at 0.1 s (at once in songs under a second, which may end before the player
# looks again), line 2 at 0.5 s. The audio is one silent file copied, in one process.
write_songs() {
  local count=$1 ms=$2 dir=$3 n name wavs=() first=10
  ((ms >= 1000)) || first=00
  write_wav "$dir/silence.wav" "$ms"
  : >"$dir/list3.txt"
  for ((n = 1; n <= count; n++)); do
    printf -v name 's%03d' "$n"
    printf '[00:00.%s]%s\n[00:00.50]%s\n' "$first" "$(lyric_text "$n" 1)" "$(lyric_text "$n" 2)" >"$dir/$name.lrc"
    printf '%s\n%s\n' "$name.lrc" "$name.wav" >>"$dir/list3.txt"
    wavs+=("$dir/$name.wav")
  done
  tee "${wavs[@]}" <"$dir/silence.wav" >/dev/null
}

# Checks a captured picture: at most three non-blank rows, each one whole lyric line of a
# fixture song indented by three blanks, nothing else. Prints why not and fails otherwise.
screen_sane() {
  local picture=$1 row shown=0
  while IFS= read -r row; do
    [ -z "${row//[[:space:]]/}" ] && continue
    shown=$((shown + 1))
    if ! [[ $row =~ ^\ \ \ song\ [0-9]{3}\ (opens\ the\ door|walks\ out\ slowly)$ ]]; then
      printf 'a row that is no lyric line: [%s]\n' "$row"
      return 1
    fi
  done <<<"$picture"
  if ((shown > 3)); then
    echo "$shown non-blank rows"
    return 1
  fi
}

# The number of the song on a picture (as written, e.g. 007), or nothing when it shows none.
song_shown() {
  [[ $1 =~ song\ ([0-9]{3}) ]] && echo "${BASH_REMATCH[1]}"
}
