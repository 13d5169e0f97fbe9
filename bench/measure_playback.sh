#!/usr/bin/env bash
# CPU time and peak memory of the player while it plays the demo, next to GStreamer's own
# command-line player on the same file plus a bare program whose threads only sleep as the
# player's poll; and the X server's CPU time meanwhile, since the player takes its keys from X.
# Usage: bench/measure_playback.sh [BUILD_DIR] [SECONDS] [OTHER_LYRICDECK]
#   OTHER_LYRICDECK: another build of the player (say, from before a change), measured the same
#   way in a second round of the same run.
# In each round the player, gst-launch-1.0 and idle_threads run side by side for SECONDS
# (default 30, the length of the demo song the player starts with), so that the load of the
# machine weighs on both sides of the ratio alike; output goes to files, the X server is a
# private Xvfb when there is one. CPU figures are per minute of playback; memory is broken
# down at half time from /proc/PID/smaps.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=../tests/support/lib.sh
source tests/support/lib.sh
# shellcheck source=../tests/support/x11.sh
source tests/support/x11.sh
build=${1:-build}
seconds=${2:-30}
other=${3:-}
# The demo folder that the build makes, audio included.
demo=$PWD/$build/demo
cmake --build "$build" --target lyricdeck idle_threads demo_audio >/dev/null

xserver=""
if command -v Xvfb >/dev/null; then
    start_xvfb
    xserver=$xvfb_pid
else
    echo "no Xvfb: the player takes its keys from the terminal; no X server figures"
fi
ticks_per_second=$(getconf CLK_TCK)

# CPU ticks (user + system) that a process has used so far; fields after the name in parentheses.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# Resident memory of one process by kind of mapping, in KiB, and its thread count.
breakdown() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { kind = "anonymous (heaps of other threads, thread stacks)"
                                  if ($6 ~ /\.so/) kind = "libraries and plugins"
                                  else if ($6 == "[heap]") kind = "main heap"
                                  else if ($6 == "[stack]") kind = "main stack"
                                  else if ($6 != "") kind = "other files and mappings" }
        /^Rss:/ { rss[kind] += $2; total += $2 }
        END { for (k in rss) printf "    %-52s %6d KiB\n", k, rss[k]; printf "    %-52s %6d KiB\n", "total", total }
    ' "/proc/$1/smaps"
    printf "    %-52s %6d\n" "threads" "$(ls "/proc/$1/task" | wc -l)"
}

declare -A runner
start() {  # name, command...: runs from the demo folder in the background, output to a file
    local name=$1
    shift
    (cd "$demo" && exec /usr/bin/time -v -o "$work/$name.time" timeout -s INT "$seconds" "$@" >"$work/$name.out" 2>&1) &
    runner[$name]=$!
}
program_pid() {  # time -> timeout -> the program
    local timeout_pid
    timeout_pid=$(pgrep -P "${runner[$1]}" | head -n1) || return 0
    pgrep -P "$timeout_pid" | head -n1 || true
}
field() { awk -F': ' -v f="$2" '$0 ~ f {print $2}' "$work/$1.time"; }
cpu_per_minute() {
    awk -v u="$(field "$1" 'User time')" -v s="$(field "$1" 'System time')" -v t="$seconds" \
        'BEGIN { printf "%.3f", (u + s) * 60 / t }'
}

round() {  # label, player command...
    local label=$1 x_before=0 x_after=0 pid name
    shift
    [ -z "$xserver" ] || x_before=$(cpu_ticks "$xserver")
    start "$label" "$@"
    start gst-launch gst-launch-1.0 -q playbin "uri=file://$demo/moonfall.wav"
    start idle-threads "$PWD/$build/bench/idle_threads"
    sleep "$((seconds / 2))"
    for name in "$label" gst-launch; do
        pid=$(program_pid "$name")
        [ -z "$pid" ] || breakdown "$pid" >"$work/$name.memory" 2>/dev/null || true
    done
    for name in "$label" gst-launch idle-threads; do wait "${runner[$name]}" || true; done
    [ -z "$xserver" ] || x_after=$(cpu_ticks "$xserver")

    local player gst idle player_rss gst_rss
    player=$(cpu_per_minute "$label")
    gst=$(cpu_per_minute gst-launch)
    idle=$(cpu_per_minute idle-threads)
    player_rss=$(field "$label" 'Maximum resident')
    gst_rss=$(field gst-launch 'Maximum resident')
    awk -v l="$label" -v p="$player" -v g="$gst" -v i="$idle" -v pr="$player_rss" -v gr="$gst_rss" \
        -v x=$((x_after - x_before)) -v hz="$ticks_per_second" -v t="$seconds" -v xvfb="$xserver" 'BEGIN {
        printf "%s, %d s side by side with gst-launch and idle-threads:\n", l, t
        printf "  cpu       %.2f s/min; gst-launch %.2f + idle-threads %.2f = %.2f s/min; ratio %.2f (target <= 1.15)\n",
            p, g, i, g + i, p / (g + i)
        printf "  peak RSS  %d KiB; gst-launch %d KiB; ratio %.2f (target <= 1.3)\n", pr, gr, pr / gr
        if (xvfb != "") {
            xs = x / hz * 60 / t
            printf "  X server  %.2f s/min = %.2f %% of a core\n", xs, xs / 60 * 100
        }
    }'
    for name in "$label" gst-launch; do
        [ -s "$work/$name.memory" ] || continue
        echo "  $name memory at half time:"
        cat "$work/$name.memory"
    done
}

round lyricdeck "$PWD/$build/lyricdeck"
[ -z "$other" ] || round other "$(realpath "$other")"
