#!/usr/bin/env bash
# lyricdeck.exe in a Wine console window under Xvfb: the media keys Next Track, Previous Track
# and Play/Pause, pressed with the console focused, switch, pause and resume the song (the
# +mci trace); a second copy of the player, which finds the keys taken, does not break the first.
# Usage: media_keys.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
require_tools Xvfb openbox xdotool xprop
windows_program "$1/lyricdeck.exe"

start_console_player  # alpha, bravo, carol; carol first
first_window=$window
playing() { mci_commands trace | grep -qxF '+ play music1'; }
wait_until 20000 playing || fail "the first song never played: $(mci_commands trace | head -n 5)"

# A second copy in a folder of its own: its keys are refused, it plays on regardless.
mkdir second && cp alpha.* second/ && printf '%s\n' alpha.lrc alpha.wav >second/list3.txt
(cd second && WINEDEBUG=-all,+mci wineconsole "$exe" >console.out 2>trace) &
stop_at_exit $!
second_plays() { mci_commands second/trace | grep -qxF '+ play music1'; }
wait_until 30000 second_plays || note_failure "the second copy never played: $(mci_commands second/trace | head -n 5)"

commands_after() { mci_commands trace | tail -n +$((mark + 1)) | sed -n 's/^+ //p'; }
sent_after() { commands_after | grep -qxF "$1"; }
# $1 the key, then the commands it must bring, each within 10 s.
media_key() {
  local key=$1 command
  shift
  mark=$(mci_commands trace | wc -l)
  xdotool windowactivate --sync "$first_window" 2>/dev/null || true
  xdotool key "$key"
  for command in "$@"; do
    if ! wait_until 10000 sent_after "$command"; then
      note_failure "$key did not send \"$command\"; commands after it:"
      commands_after | grep -v position >&2 || true
      return
    fi
  done
  echo "after $key: $(commands_after | grep -v position | tr '\n' ';')"
}
media_key XF86AudioNext "close music1" 'open "alpha.wav" type mpegvideo alias music2' "play music2"
media_key XF86AudioPlay "pause music2"
media_key XF86AudioPlay "resume music2"
media_key XF86AudioPrev "close music2" 'open "carol.wav" type mpegvideo alias music3' "play music3"
# The second copy took no key from the first and still plays its one song.
second_switched() { mci_commands second/trace | grep -qxF '+ open "alpha.wav" type mpegvideo alias music2'; }
! second_switched || note_failure "a media key switched the second copy too"

end_with_failures
echo "PASS"
