#!/usr/bin/env bash
# The terminal while the player runs without X (keys read from it: no line editing, no echo,
# Ctrl+C still live) and after it is ended by each terminating signal (settings as before,
# cursor visible, ended by that signal).
# Usage: tmux_terminal_mode.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

# True when `stty -a` output on standard input lists $1 exactly ("echo" is not "-echo").
has_flag() {
  local words
  words=$(tr ' ;' '\n\n')
  grep -qxF -- "$1" <<<"$words"
}

# No playlist: the player idles with its key watchers running, whether media works or not.
# signal name | how it is sent
cases=(
  "INT|key C-c"
  "TERM|kill"
  "HUP|kill"
  "QUIT|kill"
)

for entry in "${cases[@]}"; do
  sig=${entry%%|*}
  how=${entry#*|}
  session=case_$sig
  rm -f "$work"/{before,after,rc,pid}
  # A non-interactive sh around the player: it leaves the terminal as the player left it (an
  # interactive shell would repair it). Its own SIGINT is caught, so the player's is not ignored.
  start_pane "$session" "ulimit -c 0; trap : INT; stty -g >before; sh -c 'echo \$\$ >pid; exec \"$player\"'; echo \$? >rc; stty -g >after; stty -a >after.txt; exec sleep 60"
  tty=$(tm display -p -t "$session" '#{pane_tty}')

  in_key_mode() { [[ -s $work/pid ]] && has_flag -icanon <<<"$(stty -F "$tty" -a)"; }
  wait_until 10000 in_key_mode || fail "$sig: the terminal never left canonical mode (player exit status: $(cat "$work/rc" 2>/dev/null || echo none)): $(stty -F "$tty" -a | tr '\n' ' ')"
  settings=$(stty -F "$tty" -a)
  for flag in -icanon -echo isig; do
    has_flag "$flag" <<<"$settings" || fail "$sig: expected $flag while running, got: $settings"
  done
  [[ $(tm display -p -t "$session" '#{cursor_flag}') == 0 ]] || fail "$sig: the cursor is visible while running"

  # Typing reaches the player, not the picture.
  tm send-keys -t "$session" -l 'typed text'
  tm send-keys -t "$session" Enter Up
  sleep 0.3
  [[ $(history "$session") != *typed* ]] || fail "$sig: typed text was echoed"

  if [[ $how == key* ]]; then
    tm send-keys -t "$session" "${how#key }"
  else
    kill -s "$sig" "$(cat "$work/pid")"
  fi
  wait_until 5000 test -s "$work/after.txt" || fail "$sig: the player did not end"

  expected=$((128 + $(kill -l "$sig")))
  [[ $(cat "$work/rc") == "$expected" ]] || fail "$sig: exit status $(cat "$work/rc"), expected $expected (ended by SIG$sig)"
  [[ $(cat "$work/after") == "$(cat "$work/before")" ]] ||
    fail "$sig: terminal settings differ after exit: $(tr '\n' ' ' <"$work/after.txt")"
  for flag in icanon echo icrnl isig; do
    has_flag "$flag" <"$work/after.txt" || fail "$sig: $flag is off after exit"
  done
  [[ $(tm display -p -t "$session" '#{cursor_flag}') == 1 ]] || fail "$sig: the cursor is still hidden after exit"
  tm kill-session -t "$session"
  echo "ok: SIG$sig"
done
echo "PASS"
