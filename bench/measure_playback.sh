#!/usr/bin/env bash
# CPU time and peak memory of the player while it plays the demo, next to GStreamer's own
# command-line player on the same file and to a bare program whose threads only sleep as the
# player's poll; and the X server's CPU time meanwhile, since the player takes its keys from X.
# Usage: bench/measure_playback.sh [BUILD_DIR] [SECONDS] [OTHER_LYRICDECK]
#   OTHER_LYRICDECK: another build of the player (say, from before a change), measured the same
#   way in the same run.
# Each program runs alone for SECONDS (default 30, the length of the demo song the player starts
# with), output to a file, under a private Xvfb when there is one; CPU figures are scaled to one
# minute of playback. Memory of each player is broken down at half time from /proc/PID/smaps.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-30}
other=${3:-}
cmake --build "$build" --target lyricdeck idle_threads demo_audio >/dev/null

work=$(mktemp -d)
xserver=""
cleanup() {
    if [ -n "$xserver" ]; then
        kill "$xserver" 2>/dev/null || true
        wait "$xserver" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xserver=$!
    for _ in $(seq 100); do grep -q '[0-9]' "$work/display" && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WINDOWID
else
    echo "no Xvfb: the player takes its keys from the terminal; no X server figures"
fi
ticks_per_second=$(getconf CLK_TCK)

# CPU ticks (user + system) that a process has used so far; fields after the name in parentheses.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# Resident memory of one process by kind of mapping, in KiB.
breakdown() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { kind = "anonymous (heaps of other threads, thread stacks)"
                                  if ($6 ~ /\.so/) kind = "libraries and plugins"
                                  else if ($6 == "[heap]") kind = "main heap"
                                  else if ($6 == "[stack]") kind = "main stack"
                                  else if ($6 != "") kind = "other files and mappings" }
        /^Rss:/ { rss[kind] += $2; total += $2 }
        END { for (k in rss) printf "      %-52s %6d KiB\n", k, rss[k]; printf "      %-52s %6d KiB\n", "total", total }
    ' "/proc/$1/smaps" | sort -k1,1
    printf "      %-52s %6d\n" "threads" "$(ls "/proc/$1/task" | wc -l)"
}

declare -A cpu rss xcpu
measure() {  # label, command...
    local label=$1 log=$work/time.log x_before=0 x_after=0 runner pid
    shift
    [ -z "$xserver" ] || x_before=$(cpu_ticks "$xserver")
    (cd demo && exec /usr/bin/time -v -o "$log" timeout -s INT "$seconds" "$@" >"$work/out" 2>&1) &
    runner=$!
    sleep "$((seconds / 2))"
    # time -> timeout -> the program
    pid=$(pgrep -P "$(pgrep -P "$runner" | head -n1)" | head -n1 || true)
    [ -z "$pid" ] || breakdown "$pid" >"$work/$label.memory" 2>/dev/null || true
    wait "$runner" || true
    [ -z "$xserver" ] || x_after=$(cpu_ticks "$xserver")
    local user sys
    user=$(awk -F': ' '/User time/ {print $2}' "$log")
    sys=$(awk -F': ' '/System time/ {print $2}' "$log")
    rss[$label]=$(awk -F': ' '/Maximum resident/ {print $2}' "$log")
    cpu[$label]=$(awk -v u="$user" -v s="$sys" -v t="$seconds" 'BEGIN { printf "%.3f", (u + s) * 60 / t }')
    xcpu[$label]=$(awk -v d=$((x_after - x_before)) -v hz="$ticks_per_second" -v t="$seconds" \
        'BEGIN { printf "%.3f", d / hz * 60 / t }')
    printf "%-14s cpu %6.2f s/min (user %.2f s, sys %.2f s in %d s)  peak RSS %6d KiB  X server cpu %5.2f s/min\n" \
        "$label" "${cpu[$label]}" "$user" "$sys" "$seconds" "${rss[$label]}" "${xcpu[$label]}"
}

players=(lyricdeck)
measure lyricdeck "$PWD/$build/lyricdeck"
if [ -n "$other" ]; then
    players+=(other)
    measure other "$(realpath "$other")"
fi
measure gst-launch gst-launch-1.0 -q playbin "uri=file://$PWD/demo/moonfall.wav"
measure idle-threads "$PWD/$build/bench/idle_threads"

echo
baseline=$(awk -v g="${cpu[gst-launch]}" -v i="${cpu[idle-threads]}" 'BEGIN { printf "%.3f", g + i }')
echo "baseline cpu (gst-launch + idle-threads): $baseline s/min"
for p in "${players[@]}"; do
    awk -v p="$p" -v c="${cpu[$p]}" -v b="$baseline" -v r="${rss[$p]}" -v g="${rss[gst-launch]}" \
        -v x="${xcpu[$p]}" -v xi="${xcpu[gst-launch]}" 'BEGIN {
            printf "%-10s cpu %.2f x baseline (target <= 1.15); peak RSS %.2f x gst-launch (target <= 1.3);", p, c / b, r / g
            printf " X server %.2f s/min = %.2f %% of a core (%.2f s/min with gst-launch alone)\n", x, x / 60 * 100, xi }'
done
for p in "${players[@]}" gst-launch; do
    [ -s "$work/$p.memory" ] || continue
    echo "$p memory at half time:"
    cat "$work/$p.memory"
done
