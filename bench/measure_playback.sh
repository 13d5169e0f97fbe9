#!/usr/bin/env bash
# CPU time and peak memory of the player while it plays the demo, next to GStreamer's own
# command-line player on the same file. Usage: bench/measure_playback.sh [BUILD_DIR] [SECONDS]
# Both run for SECONDS (default 30, the length of the demo song the player starts with) with
# output to a file; the figures are scaled to one minute of playback.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-30}
cmake --build "$build" --target lyricdeck demo_audio >/dev/null

measure() {  # label, command...
    local label=$1 log
    shift
    log=$(mktemp)
    (cd demo && /usr/bin/time -v -o "$log" timeout -s INT "$seconds" "$@" >/dev/null 2>&1) || true
    local user sys rss
    user=$(awk -F': ' '/User time/ {print $2}' "$log")
    sys=$(awk -F': ' '/System time/ {print $2}' "$log")
    rss=$(awk -F': ' '/Maximum resident/ {print $2}' "$log")
    awk -v l="$label" -v u="$user" -v s="$sys" -v r="$rss" -v t="$seconds" \
        'BEGIN { printf "%-12s cpu %.2f s per minute of playback (user %.2f s, sys %.2f s in %d s), peak RSS %d KiB\n", l, (u + s) * 60 / t, u, s, t, r }'
    rm -f "$log"
}

measure lyricdeck "$PWD/$build/lyricdeck"
measure gst-launch gst-launch-1.0 -q playbin "uri=file://$PWD/demo/moonfall.wav"
