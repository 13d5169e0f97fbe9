#!/usr/bin/env bash
# How fast the player starts on large lyrics: the time from its start to its first media
# message, and its peak memory by then, on generated inputs in a temporary folder.
#   1. one 50 MB lyrics file (about 1.2 M lines), next to FFmpeg reading the same file;
#   2. 50 MB of songs back to back (times start again with every song), next to FFmpeg too;
#   3. a library of 2,000 lyrics files of 20 KB each.
# The playlists name missing media files, so the first media command fails at once and its
# message ("无法打开文件！" on standard error) marks the end of loading.
# Usage: bench/load_ratios.sh [BUILD_DIR] [RUNS]; LYRICDECK=path measures another build of the
# player on the same inputs. Each figure is the best of RUNS (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=../tests/support/lib.sh
source tests/support/lib.sh
build=${1:-build}
runs=${2:-3}
cmake --build "$build" --target lyricdeck lyrics_gen >/dev/null
player=${LYRICDECK:-$PWD/$build/lyricdeck}
if ! command -v ffmpeg >/dev/null; then
    echo "installing ffmpeg for the comparison" >&2
    apt-get install -y ffmpeg >/dev/null
fi

mkdir "$work/big" "$work/songs" "$work/library"
"$build/bench/lyrics_gen" big "$work/big"
"$build/bench/lyrics_gen" songs "$work/songs"
library_bytes=$("$build/bench/lyrics_gen" library "$work/library")
big_bytes=$(stat -c %s "$work/big/big.lrc")
songs_bytes=$(stat -c %s "$work/songs/songs.lrc")

# Starts the player in folder $1 and waits for its first media message; sets run_ms to the
# time from the start and run_rss_kib to its peak resident memory at that moment.
run_player() {
    local fifo=$work/stderr.fifo line start pid
    run_ms=; run_rss_kib=
    rm -f "$fifo"
    mkfifo "$fifo"
    start=$(now_ms)
    (cd "$1" && exec "$player" </dev/null >/dev/null 2>"$fifo") &
    pid=$!
    # Measured while the pipe is still open: the player dies of SIGPIPE once it is closed.
    while IFS= read -r line; do
        if [[ $line == *无法打开文件* ]]; then
            run_ms=$(($(now_ms) - start))
            run_rss_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
            break
        fi
    done <"$fifo"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$run_ms" ] || fail "the player in $1 ended without a media message"
}

best_player() {  # folder: best_ms and best_rss_kib over the runs
    best_ms=; best_rss_kib=
    for ((i = 0; i < runs; i++)); do
        run_player "$1"
        if [ -z "$best_ms" ] || [ "$run_ms" -lt "$best_ms" ]; then best_ms=$run_ms; fi
        if [ -z "$best_rss_kib" ] || [ "$run_rss_kib" -gt "$best_rss_kib" ]; then best_rss_kib=$run_rss_kib; fi
    done
}

best_ffmpeg_ms() {  # lyrics file
    local best='' start ms
    for ((i = 0; i < runs; i++)); do
        start=$(now_ms)
        ffmpeg -nostdin -v error -i "$1" -map 0 -c:s copy -f null -
        ms=$(($(now_ms) - start))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

best_player "$work/big"
big_ms=$best_ms big_rss=$best_rss_kib
ffmpeg_ms=$(best_ffmpeg_ms "$work/big/big.lrc")
best_player "$work/songs"
songs_ms=$best_ms songs_rss=$best_rss_kib
songs_ffmpeg_ms=$(best_ffmpeg_ms "$work/songs/songs.lrc")
best_player "$work/library"
lib_ms=$best_ms lib_rss=$best_rss_kib

echo "player: $player (best of $runs)"
awk -v b="$big_bytes" -v p="$big_ms" -v f="$ffmpeg_ms" -v r="$big_rss" 'BEGIN {
    printf "50 MB lyrics file (%d bytes): lyricdeck %d ms to the first media message, ffmpeg %d ms: %.1f x faster (target 10 x, aim 20 x); peak RSS %.1f MiB\n",
        b, p, f, f / (p > 0 ? p : 1), r / 1024 }'
awk -v b="$songs_bytes" -v p="$songs_ms" -v f="$songs_ffmpeg_ms" -v r="$songs_rss" 'BEGIN {
    printf "50 MB of songs back to back (%d bytes): lyricdeck %d ms to the first media message, ffmpeg %d ms: %.1f x faster (target 12 x); peak RSS %.1f MiB\n",
        b, p, f, f / (p > 0 ? p : 1), r / 1024 }'
awk -v b="$library_bytes" -v p="$lib_ms" -v r="$lib_rss" 'BEGIN {
    printf "2,000 lyrics files (%d bytes): lyricdeck %d ms to the first media message (target 400 ms); peak RSS %.1f MiB = %.2f x the lyrics bytes (target 2 x)\n",
        b, p, r / 1024, r * 1024 / b }'
