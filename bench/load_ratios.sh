#!/usr/bin/env bash
# How fast the player starts and how much memory it keeps, on generated inputs in a temporary
# folder: the time from its start to its first media message, and its resident memory then.
#   1. one 50 MB lyrics file (about 1.2 M lines), next to FFmpeg reading the same file;
#   2. 50 MB of songs back to back (times start again with every song), next to FFmpeg too;
#   3. a library of 2,000 lyrics files of 20 KB each;
#   4. 85 MB of tiny lines (a record per 9 bytes: the most memory per byte a file asks for);
#   5. 10,000 songs (7,500 with a 1 KB lyrics file) next to a list of one of them, with the
#      file cache warm and, where this user may drop it, cold;
#   6. with WINDOWS_BUILD set to a Windows build folder: 5 again under Wine (and with
#      BEFORE_WINDOWS_BUILD, that build too), and the same files read by a program that does
#      nothing else (wine_file_calls.cpp); WINDOWS_ONLY=1 measures only this, and
#      STARTUP_ONLY=1 only 5 and 6.
# The playlists name missing media files, so the first media command fails at once and its
# message ("无法打开文件！" on standard error) marks the end of loading.
# Usage: bench/load_ratios.sh [BUILD_DIR] [RUNS]; LYRICDECK=path measures another build of the
# player; BEFORE=path measures that build too, side by side on the same inputs in the same run.
# Each time is the best of RUNS (default 3), each memory figure the largest: the resident memory
# at the first media message, or with MEMORY=peak the peak by then (loading's scratch included).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=../tests/support/lib.sh
source tests/support/lib.sh
build=${1:-build}
runs=${2:-3}
cmake --build "$build" --target lyricdeck lyrics_gen >/dev/null
player=${LYRICDECK:-$PWD/$build/lyricdeck}
players=("$player")
[ -z "${BEFORE:-}" ] || players=("$(readlink -f "$BEFORE")" "$player")
if ! command -v ffmpeg >/dev/null; then
    echo "installing ffmpeg for the comparison" >&2
    apt-get install -y ffmpeg >/dev/null
fi

mkdir "$work/big" "$work/songs" "$work/library" "$work/tiny" "$work/start"
"$build/bench/lyrics_gen" startup "$work/start"
loads=yes
if [ "${WINDOWS_ONLY:-}" = 1 ] || [ "${STARTUP_ONLY:-}" = 1 ]; then loads=no; fi
if [ "$loads" = yes ]; then
    "$build/bench/lyrics_gen" big "$work/big"
    "$build/bench/lyrics_gen" songs "$work/songs"
    library_bytes=$("$build/bench/lyrics_gen" library "$work/library")
    "$build/bench/lyrics_gen" tiny "$work/tiny"
    big_bytes=$(stat -c %s "$work/big/big.lrc")
    songs_bytes=$(stat -c %s "$work/songs/songs.lrc")
    tiny_bytes=$(stat -c %s "$work/tiny/tiny.lrc")
fi

# The machine's load average over the last minute: the start-up rows vary with it.
load_average() { cut -d ' ' -f 1 /proc/loadavg; }

# Empties the file cache when this user may; false otherwise.
memory_key=VmRSS: memory_words="resident memory at the first media message, after loading"
if [ "${MEMORY:-}" = peak ]; then
    memory_key=VmHWM: memory_words="peak resident memory by the first media message, loading included"
fi
drop_caches() { sync && { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; }

# Starts the player $1 in folder $2 (under the command prefix in $3, if any) and waits for its
# first media message (or, with $4, for a line matching $4); sets run_ms to the time from the
# start and run_rss_kib to its resident memory at that moment.
run_player() {
    local fifo=$work/stderr.fifo line start pid mark=${4:-*无法打开文件*}
    run_ms=; run_rss_kib=
    rm -f "$fifo"
    mkfifo "$fifo"
    start=$(now_ms)
    # shellcheck disable=SC2086 # the prefix is words
    (cd "$2" && exec ${3:-} "$1" </dev/null >/dev/null 2>"$fifo") &
    pid=$!
    # Measured while the pipe is still open: the player dies of SIGPIPE once it is closed.
    while IFS= read -r line; do
        # shellcheck disable=SC2053 # a pattern
        if [[ $line == $mark ]]; then
            run_ms=$(($(now_ms) - start))
            run_rss_kib=$(awk -v key="$memory_key" '$1 == key {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
            break
        fi
    done <"$fifo"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$run_ms" ] || fail "$1 in $2 ended without a media message"
}

# Player, folder, and optionally "cold", a prefix and a mark: best_ms, max_rss_kib over the runs.
best_player() {
    best_ms=; max_rss_kib=0
    for ((i = 0; i < runs; i++)); do
        if [ "${3:-}" = cold ]; then drop_caches; fi
        run_player "$1" "$2" "${4:-}" "${5:-}"
        if [ -z "$best_ms" ] || [ "$run_ms" -lt "$best_ms" ]; then best_ms=$run_ms; fi
        if [ "$run_rss_kib" -gt "$max_rss_kib" ]; then max_rss_kib=$run_rss_kib; fi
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

ffmpeg_big=0 ffmpeg_songs=0
if [ "${WINDOWS_ONLY:-}" = 1 ]; then
    players=()
elif [ "$loads" = yes ]; then
    ffmpeg_big=$(best_ffmpeg_ms "$work/big/big.lrc")
    ffmpeg_songs=$(best_ffmpeg_ms "$work/songs/songs.lrc")
fi
can_drop=no
if drop_caches; then can_drop=yes; fi

# The load and memory figures of each player by row, for the table side by side at the end.
declare -A figures=()
# Player, row, and an awk expression of b (bytes), p (ms), f (ffmpeg ms) and r (RSS KiB).
keep_figure() { figures["$1|$2"]=$(awk -v b="$3" -v p="$best_ms" -v f="$4" -v r="$max_rss_kib" "BEGIN { printf \"%.2f\", $5 }"); }

echo "best of $runs runs; RSS: $memory_words"
for p in ${players[@]+"${players[@]}"}; do
    echo "== $p"
    if [ "$loads" = yes ]; then
    best_player "$p" "$work/big"
    keep_figure "$p" big_speed "$big_bytes" "$ffmpeg_big" 'f / (p > 0 ? p : 1)'
    keep_figure "$p" big_memory "$big_bytes" 0 'r * 1024 / b'
    awk -v b="$big_bytes" -v p="$best_ms" -v f="$ffmpeg_big" -v r="$max_rss_kib" 'BEGIN {
        printf "  50 MB lyrics file:          %5d ms, ffmpeg %5d ms: %5.1f x ffmpeg (aim 20 x); RSS %6.1f MiB = %4.2f x its bytes\n",
            p, f, f / (p > 0 ? p : 1), r / 1024, r * 1024 / b }'
    best_player "$p" "$work/songs"
    keep_figure "$p" songs_speed "$songs_bytes" "$ffmpeg_songs" 'f / (p > 0 ? p : 1)'
    keep_figure "$p" songs_memory "$songs_bytes" 0 'r * 1024 / b'
    awk -v b="$songs_bytes" -v p="$best_ms" -v f="$ffmpeg_songs" -v r="$max_rss_kib" 'BEGIN {
        printf "  50 MB of songs back to back: %5d ms, ffmpeg %5d ms: %5.1f x ffmpeg (target 20 x); RSS %6.1f MiB = %4.2f x its bytes (target 2.5 x)\n",
            p, f, f / (p > 0 ? p : 1), r / 1024, r * 1024 / b }'
    best_player "$p" "$work/library"
    awk -v b="$library_bytes" -v p="$best_ms" -v r="$max_rss_kib" 'BEGIN {
        printf "  2,000 lyrics files:          %5d ms (target 400 ms); RSS %6.1f MiB = %4.2f x their bytes\n",
            p, r / 1024, r * 1024 / b }'
    best_player "$p" "$work/tiny"
    keep_figure "$p" tiny_ms 0 0 'p'
    keep_figure "$p" tiny_memory "$tiny_bytes" 0 'r * 1024 / b'
    awk -v b="$tiny_bytes" -v p="$best_ms" -v r="$max_rss_kib" 'BEGIN {
        printf "  85 MB of tiny lines:         %5d ms; RSS %6.1f MiB = %4.2f x its bytes (target 7 x)\n",
            p, r / 1024, r * 1024 / b }'
    fi
    best_player "$p" "$work/start/one"
    one_ms=$best_ms
    best_player "$p" "$work/start"
    awk -v o="$one_ms" -v m="$best_ms" -v l="$(load_average)" 'BEGIN {
        printf "  start-up, warm cache:        one song %d ms, 10,000 songs %d ms: %.1f x (target 2.5 x); load %s\n", o, m, m / (o > 0 ? o : 1), l }'
    if [ "$can_drop" = yes ]; then
        best_player "$p" "$work/start/one" cold
        one_ms=$best_ms
        best_player "$p" "$work/start" cold
        awk -v o="$one_ms" -v m="$best_ms" -v l="$(load_average)" 'BEGIN {
            printf "  start-up, cold cache:        one song %d ms, 10,000 songs %d ms (target 500 ms); load %s\n", o, m, l }'
    else
        echo "  start-up, cold cache: not measured (this user cannot drop the file cache)"
    fi
done

if [ -n "${BEFORE:-}" ] && [ "${#players[@]}" = 2 ] && [ "$loads" = yes ]; then
    before=${players[0]} now=${players[1]}
    echo "== side by side: before | now"
    for row in "big_speed|50 MB lyrics file, x ffmpeg (aim 20)" "big_memory|50 MB lyrics file, RSS x its bytes" \
        "songs_speed|50 MB of songs, x ffmpeg (target 20)" "songs_memory|50 MB of songs, RSS x its bytes (target 2.5)" \
        "tiny_ms|85 MB of tiny lines, ms" "tiny_memory|85 MB of tiny lines, RSS x its bytes (target 7)"; do
        printf "  %-46s %8s | %8s\n" "${row#*|}" "${figures["$before|${row%%|*}"]}" "${figures["$now|${row%%|*}"]}"
    done
fi

if [ -n "${WINDOWS_BUILD:-}" ]; then
    # shellcheck source=../tests/support/wine.sh
    source tests/support/wine.sh
    bash tests/wine/prefix.sh setup "$work/wine" >/dev/null
    wine_env "$work/wine"
    at_exit stop_wine
    # The first media command in Wine's +mci trace marks the end of loading.
    export WINEDEBUG=-all,+mci
    for exe in ${BEFORE_WINDOWS_BUILD:+"$BEFORE_WINDOWS_BUILD/lyricdeck.exe"} "$WINDOWS_BUILD/lyricdeck.exe"; do
        exe=$(readlink -f "$exe")
        echo "== $exe under Wine"
        best_player "$exe" "$work/start/one" warm wine '*mciSendStringW*open*'
        one_ms=$best_ms
        best_player "$exe" "$work/start" warm wine '*mciSendStringW*open*'
        awk -v o="$one_ms" -v m="$best_ms" -v l="$(load_average)" 'BEGIN {
            printf "  start-up under Wine:         one song %d ms, 10,000 songs %d ms: %.1f x (target 2 x); load %s\n", o, m, m / (o > 0 ? o : 1), l }'
    done
    # The floor under Wine: the same files opened and read by a program that does nothing else.
    if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
        x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -static -o "$work/wine_file_calls.exe" bench/wine_file_calls.cpp
        echo "  the files alone under Wine:  $(cd "$work/start" && WINEDEBUG=-all wine "$work/wine_file_calls.exe" | tr -d '\r')"
    fi
fi
