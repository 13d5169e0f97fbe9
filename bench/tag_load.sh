#!/usr/bin/env bash
# What loading a list of 2,000 songs of 5 MB costs when their lyrics are in their ID3 tags,
# against the same list with .lrc files: the time from the player's start to its first media
# message, and the bytes it read by then (rchar of /proc/PID/io: every byte read, cached or not).
# The lists name a missing media file, so the first media command fails at once and its message
# ("无法打开文件！" on standard error) marks the end of loading.
# Usage: bench/tag_load.sh [BUILD_DIR] [RUNS]; each figure is the best of RUNS (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=../tests/support/lib.sh
source tests/support/lib.sh
build=${1:-build}
runs=${2:-3}
cmake --build "$build" --target lyricdeck lyrics_gen >/dev/null
player=${LYRICDECK:-$PWD/$build/lyricdeck}
"$build/bench/lyrics_gen" tagged "$work"
song_bytes=$(du -b --apparent-size -c "$work"/tags/*.mp3 | tail -n 1 | cut -f1)
lrc_bytes=$(du -b --apparent-size -c "$work"/lrc/*.lrc | tail -n 1 | cut -f1)

# Starts the player in folder $1 and waits for its first media message; sets run_ms and
# run_read (bytes read) at that moment.
run_player() {
    local fifo=$work/stderr.fifo line start pid
    run_ms=; run_read=
    rm -f "$fifo"
    mkfifo "$fifo"
    start=$(now_ms)
    (cd "$1" && exec "$player" </dev/null >/dev/null 2>"$fifo") &
    pid=$!
    while IFS= read -r line; do
        if [[ $line == *无法打开文件* ]]; then
            run_ms=$(($(now_ms) - start))
            run_read=$(awk '/^rchar:/ {print $2}' "/proc/$pid/io")
            break
        fi
    done <"$fifo"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$run_ms" ] || fail "the player in $1 ended without a media message"
}

best_player() {  # folder: best_ms and least_read over the runs
    best_ms=; least_read=
    for ((i = 0; i < runs; i++)); do
        run_player "$1"
        if [ -z "$best_ms" ] || [ "$run_ms" -lt "$best_ms" ]; then best_ms=$run_ms; fi
        if [ -z "$least_read" ] || [ "$run_read" -lt "$least_read" ]; then least_read=$run_read; fi
    done
}

best_player "$work/tags"
tags_ms=$best_ms tags_read=$least_read
best_player "$work/lrc"
lrc_ms=$best_ms lrc_read=$least_read

echo "player: $player (best of $runs)"
awk -v s="$song_bytes" -v l="$lrc_bytes" -v tm="$tags_ms" -v tr="$tags_read" -v lm="$lrc_ms" -v lr="$lrc_read" 'BEGIN {
    printf "2,000 songs of 5 MB (%.0f MB), lyrics in ID3 tags: %d ms to the first media message, %.2f MB read\n", s / 1e6, tm, tr / 1e6
    printf "2,000 .lrc files (%.2f MB) of the same lyrics:      %d ms to the first media message, %.2f MB read\n", l / 1e6, lm, lr / 1e6
    printf "tags against .lrc: %.2f x the time, %.2f x the bytes read; %.4f %% of the songs bytes read\n",
        tm / (lm > 0 ? lm : 1), tr / (lr > 0 ? lr : 1), 100 * tr / s }'
