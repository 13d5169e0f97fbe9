#!/usr/bin/env bash
# A list whose only song holds no samples: the player holds a second per song as for a refused
# one, so over 20 s it takes little CPU and its memory stays where it was.
# Usage: tmux_zero_length.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/proc.sh
source "$(dirname "$0")/../support/proc.sh"
plain_terminal

write_wav "$work/empty.wav" 0
write_playlist empty.lrc empty.wav
start_pane player "exec '$player'"
pid=$(tm display -p -t player '#{pane_pid}')

# CPU time (user + system) of process $1 in clock ticks.
cpu_ticks() {
  local stat fields
  stat=$(<"/proc/$1/stat")
  read -ra fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

# GStreamer starts with the first song; the measurement begins after it.
sleep 2
running "$pid" || fail "the player ended"
read -r _ _ rss_before < <(proc_sample "$pid")
ticks_before=$(cpu_ticks "$pid")
sleep 20
running "$pid" || fail "the player ended during the 20 s"
read -r _ _ rss_after < <(proc_sample "$pid")
ticks_after=$(cpu_ticks "$pid")

hz=$(getconf CLK_TCK)
cpu_percent=$(((ticks_after - ticks_before) * 100 / (20 * hz)))
growth=$((rss_after - rss_before))
echo "CPU ${cpu_percent} % of a core over 20 s; RSS $rss_before -> $rss_after kB"
((cpu_percent <= 10)) || note_failure "the player used $cpu_percent % of a core (limit 10 %)"
((growth <= 1024)) || note_failure "RSS grew by $growth kB in 20 s (limit 1024 kB)"
end_with_failures
echo "PASS"
