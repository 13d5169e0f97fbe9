#!/usr/bin/env bash
# What the tag reader costs on the ID3 tags that ask the most of it (made by hostile_tags.cpp),
# each read in a fresh process: the time of the read and the peak resident memory it added,
# against the tag's bytes. The goal for each tag: 0.3 s and 4 x its bytes. The .lrc rows are
# lyrics files of the same size as the two heaviest tags, read by the lyrics file reader.
# Usage: bench/hostile_tags.sh [BUILD_DIR] [RUNS]; each time is the best of RUNS (default 3),
# each memory figure the largest.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=../tests/support/lib.sh
source tests/support/lib.sh
build=${1:-build}
runs=${2:-3}
cmake --build "$build" --target hostile_tags >/dev/null
program=$PWD/$build/bench/hostile_tags
"$program" make "$work"

# The bytes of the tag at the start of an MP3 (its header and frames), or of a whole .lrc file.
tag_bytes() {
    case $1 in
    *.lrc) stat -c %s "$1" ;;
    *) od -An -tu1 -j6 -N4 "$1" | awk '{ print 10 + $1 * 2097152 + $2 * 16384 + $3 * 128 + $4 }' ;;
    esac
}

printf '%-20s %10s %8s %9s %10s %10s\n' shape "tag MB" lines seconds "peak MB" "peak/tag"
for name in zero_frames tiny_uslt tiny_sylt big_sylt big_sylt_as largest_tag largest_tag_as claims_256_mib; do
    file=$(ls "$work/$name".*)
    best=; most=0; lines=
    for ((i = 0; i < runs; i++)); do
        read -r lines seconds before_kb peak_kb < <("$program" read "$file")
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
        added=$((peak_kb - before_kb))
        if [ "$added" -gt "$most" ]; then most=$added; fi
    done
    awk -v n="${file##*/}" -v b="$(tag_bytes "$file")" -v l="$lines" -v s="$best" -v m="$most" 'BEGIN {
        printf "%-20s %10.2f %8d %9.3f %10.1f %10.2f\n", n, b / 1e6, l, s, m * 1024 / 1e6, m * 1024 / b }'
done
