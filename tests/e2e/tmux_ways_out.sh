#!/usr/bin/env bash
# Every way out of the player and every pause, in a tmux pane without X: after each, the
# terminal's settings (stty -g), its screen and its cursor are as they were before it started.
# Usage: tmux_ways_out.sh PATH_TO_LYRICDECK [CASE...]
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
shift
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

write_wav "$work/a.wav" 30000
write_wav "$work/b.wav" 30000
printf '[00:00.10]song a begins\n[00:04.00]song a goes on\n' >"$work/a.lrc"
printf '[00:00.10]song b begins\n' >"$work/b.lrc"
# Tiny lines that fit in the file's memory but not, parsed, under the limit below.
head -c 100000000 < <(yes '[0]x') >"$work/tiny_lines.lrc"
# One line that takes the terminal seconds to show.
{ printf '[00:00.10]'; head -c 60000000 /dev/zero | tr '\0' 'x'; printf '\n'; } >"$work/long_line.lrc"

# The playlist starts at its second entry (index 5 of two).
list_for() {
  case $1 in
    out_of_memory) write_playlist tiny_lines.lrc b.wav a.lrc a.wav ;;
    long_line | second_ctrl_c | held_output) write_playlist b.lrc b.wav long_line.lrc a.wav ;;
    *) write_playlist b.lrc b.wav a.lrc a.wav ;;
  esac
}

tty_of() { tm display -p -t "$1" '#{pane_tty}'; }
pane() { tm display -p -t "$1" "$2"; }
in_key_mode() { [[ $(stty -F "$(tty_of "$1")" -a) == *-icanon* ]]; }
player_pid() { pgrep -f -n -x "$player"; }
state_of() { local stat; stat=$(<"/proc/$1/stat") && stat=${stat##*) } && echo "${stat%% *}"; }
stopped() { [[ $(state_of "$1" 2>/dev/null) == T ]]; }
shows() { [[ $(picture "$1") == *"$2"* ]]; }

# The terminal of SESSION as before the player: settings, main screen, cursor, scroll region,
# the picture (by default starting with "ready"; else matching the pattern SHOWN). CONTEXT
# names the moment in failures.
check_given_back() {
  local session=$1 context=$2 shown=${3:-ready*} rows
  rows=$(pane "$session" '#{pane_height}')
  [[ $(stty -F "$(tty_of "$session")" -g) == "$(cat "$work/before")" ]] ||
    note_failure "$context: terminal settings differ: $(stty -F "$(tty_of "$session")" -a | tr '\n' ' ')"
  [[ $(pane "$session" '#{alternate_on}') == 0 ]] || note_failure "$context: still on the alternate screen"
  [[ $(pane "$session" '#{cursor_flag}') == 1 ]] || note_failure "$context: the cursor is hidden"
  [[ $(pane "$session" '#{scroll_region_upper} #{scroll_region_lower}') == "0 $((rows - 1))" ]] ||
    note_failure "$context: scroll region $(pane "$session" '#{scroll_region_upper}-#{scroll_region_lower}')"
  # shellcheck disable=SC2053 # a pattern
  [[ $(picture "$session") == $shown ]] || note_failure "$context: the screen shows: $(picture "$session")"
}

# --- ends through a non-interactive sh, which leaves the terminal as the player left it
# CASE % how the player runs % what ends it (keys, or SIGNAME sent to it) % its exit status
ends=(
  "broken_pipe % { trap : INT; '$player'; echo \$? >rc; } | head -c 16 >/dev/null % C-c % 130"
  "out_of_memory % ulimit -v 1000000; '$player'; echo \$? >rc % C-c % 130"
  "long_line % '$player'; echo \$? >rc % C-c % 130"
  "second_ctrl_c % '$player'; echo \$? >rc % C-c C-c % 130"
  "held_output % '$player'; echo \$? >rc % C-s SIGTERM % 143"
  "abort % '$player'; echo \$? >rc % SIGABRT % 134"
)

run_end_case() {
  local name=$1 command=$2 keys=$3 status=$4 session=$1 pid sent took
  list_for "$name"
  rm -f "$work"/{before,rc}
  start_pane "$session" "ulimit -c 0; trap : INT; echo ready; stty -g >before; $command; while :; do sleep 60; done"
  wait_until 20000 in_key_mode "$session" || { note_failure "$name: never took the keys"; return; }
  pid=$(player_pid) || { note_failure "$name: no player"; return; }
  case $name in
    broken_pipe) sleep 2 ;;  # head has its 16 bytes and is gone
    out_of_memory | abort) wait_until 30000 shows "$session" "song a begins" || note_failure "$name: song a never showed" ;;
    *) wait_until 10000 shows "$session" "xxxxxxxxxx" || note_failure "$name: the long line never showed" ;;
  esac
  running "$pid" || { note_failure "$name: the player ended by itself with status $(cat "$work/rc" 2>/dev/null)"; return; }
  sent=$(now_ms)
  for key in $keys; do
    # A signal from outside, or keys typed into the pane.
    if [[ $key == SIG* ]]; then kill "-${key#SIG}" "$pid"; else tm send-keys -t "$session" "$key"; fi
    sleep 0.1
  done
  if ! wait_until 10000 test -s "$work/rc"; then
    if running "$pid"; then note_failure "$name: the player did not end"; else
      note_failure "$name: the player ended, but the shell after it could not go on: $(picture "$session")"
    fi
    return
  fi
  took=$(($(now_ms) - sent))
  ((took <= 1100)) || note_failure "$name: it took $took ms to end"
  [[ $(cat "$work/rc") == "$status" ]] || note_failure "$name: exit status $(cat "$work/rc"), expected $status"
  check_given_back "$session" "$name"
  tm kill-session -t "$session"
  echo "done: $name (ended in $took ms)"
}

# --- job control in an interactive sh
# An interactive sh with job control in SESSION, after the shell command SETUP, showing "ready".
start_shell() {
  local session=$1 setup=${2:-:}
  list_for "$session"
  rm -f "$work/before"
  start_pane "$session" "PS1='' ENV= exec sh -i"
  tm send-keys -t "$session" "clear; $setup; echo ready; stty -g >before" Enter
  wait_until 5000 test -s "$work/before" || fail "$session: the shell did not start"
}

# Starts the player from an interactive sh in SESSION and stops it with Ctrl+Z once song a
# shows, leaving its process id in $pid; false (a failure noted) when that does not happen.
stop_from_shell() {
  local session=$1 pause=$2
  start_shell "$session"
  tm send-keys -t "$session" "'$player'" Enter
  wait_until 20000 shows "$session" "song a begins" || { note_failure "$session: song a never showed"; return 1; }
  pid=$(player_pid)
  sleep "$pause"
  tm send-keys -t "$session" C-z
  wait_until 2000 stopped "$pid" || { note_failure "$session: Ctrl+Z did not stop the player"; return 1; }
}

ctrl_z_fg() {
  local session=ctrl_z_fg pid
  stop_from_shell "$session" 1 || return 0
  sleep 0.3
  # The shell's own lines on its own screen: the job's report under the command.
  check_given_back "$session" "$session: stopped" "*lyricdeck*Stopped*lyricdeck*"
  sleep 3
  tm send-keys -t "$session" "fg" Enter
  wait_until 2000 in_key_mode "$session" || note_failure "$session: fg did not take the keys again"
  wait_until 2000 shows "$session" "song a begins" || note_failure "$session: fg did not redraw: $(picture "$session")"
  [[ $(pane "$session" '#{alternate_on} #{cursor_flag}') == "1 0" ]] ||
    note_failure "$session: after fg: alternate screen and cursor $(pane "$session" '#{alternate_on} #{cursor_flag}')"
  # Stopped 1.1 s into the song for 3 s: its 4 s line is still about 3 s away.
  sleep 1.5
  shows "$session" "song a goes on" && note_failure "$session: the song went on while stopped"
  wait_until 4000 shows "$session" "song a goes on" || note_failure "$session: the song did not go on"
  keys_then_end "$session" "$pid"
}

# After fg in SESSION: Ctrl+Right switches the song at once, and Ctrl+C ends player PID and
# gives the terminal back, showing the shell's lines from before.
keys_then_end() {
  local session=$1 pid=$2
  tm send-keys -t "$session" C-Right
  wait_until 3000 shows "$session" "song b begins" || note_failure "$session: Ctrl+Right did nothing after fg"
  tm send-keys -t "$session" C-c
  wait_until 2000 none_running "$pid" || note_failure "$session: Ctrl+C did not end it"
  check_given_back "$session" "$session: ended" "*fg*"
  tm kill-session -t "$session"
  echo "done: $session"
}

bg_term() {
  local session=bg_term pid
  stop_from_shell "$session" 0 || return 0
  tm send-keys -t "$session" "bg" Enter
  sleep 1.5
  stopped "$pid" && note_failure "$session: stopped in the background (state $(state_of "$pid"))"
  shell_gets_its_input "$session"
  kill -TERM "$pid"
  wait_until 1000 none_running "$pid" || note_failure "$session: SIGTERM did not end it within 1 s (state $(state_of "$pid"))"
  kill -KILL "$pid" 2>/dev/null || true
  tm send-keys -t "$session" "clear; echo ready" Enter
  sleep 0.3
  check_given_back "$session" "$session"
  tm kill-session -t "$session"
  echo "done: $session"
}

# Started with & in a terminal that stops background output (tostop): it neither stops nor
# draws nor reads until fg, which sets it up, draws the picture and takes the keys.
amp_fg() {
  local session=amp_fg pid
  start_shell "$session" "stty tostop"
  tm send-keys -t "$session" "'$player' &" Enter
  wait_until 5000 player_pid >/dev/null || { note_failure "$session: no player"; return 0; }
  pid=$(player_pid)
  sleep 2
  stopped "$pid" && note_failure "$session: stopped in the background (state $(state_of "$pid"))"
  shell_gets_its_input "$session"
  check_given_back "$session" "$session: in the background"
  tm send-keys -t "$session" "fg" Enter
  wait_until 3000 shows "$session" "song a begins" || note_failure "$session: fg did not draw: $(picture "$session")"
  wait_until 2000 in_key_mode "$session" || note_failure "$session: fg did not take the keys"
  keys_then_end "$session" "$pid"
}

# A command typed while the player runs in the background reaches the shell, not the player.
shell_gets_its_input() {
  rm -f "$work/typed"
  tm send-keys -t "$1" "echo typed >typed" Enter
  wait_until 2000 test -s "$work/typed" || note_failure "$1: the shell did not get its input"
  tm send-keys -t "$1" "clear; echo ready" Enter
  sleep 0.3
}

selected=("$@")
for entry in "${ends[@]}"; do
  IFS='%' read -r name command keys status <<<"$entry"
  name=${name// /} status=${status// /}
  if ((${#selected[@]} == 0)) || [[ " ${selected[*]} " == *" $name "* ]]; then
    run_end_case "$name" "$command" "$keys" "$status"
  fi
done
for job in ctrl_z_fg bg_term amp_fg; do
  if ((${#selected[@]} == 0)) || [[ " ${selected[*]} " == *" $job "* ]]; then "$job"; fi
done
end_with_failures
echo "PASS"
