#!/usr/bin/env bash
# The desktop portal's global shortcuts, on a private session bus: the real xdg-desktop-portal
# with a stand-in desktop behind it. The player asks for its four shortcuts with the triggers
# it prefers, and an activation of "next" switches the song once. The user declines one of
# them: started again, the player asks for that one alone, the others being listed as bound.
# Activated from any other peer than the portal changes nothing.
# With a bus that has no such portal, and with no bus at all, the player starts and plays as
# before.
# Usage: portal_shortcuts.sh PATH_TO_LYRICDECK PATH_TO_FAKE_SHORTCUTS_PORTAL
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
fake_portal=$(readlink -f "${2:?path to fake_shortcuts_portal}")
portal=/usr/libexec/xdg-desktop-portal
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
require_tools dbus-run-session dbus-daemon gdbus
[ -x "$portal" ] || { echo "SKIP: $portal is not installed (scripts/setup installs it)"; exit 77; }

# The whole check runs on a bus of its own, which ends with it.
if [ -z "${LYRICDECK_PRIVATE_BUS:-}" ]; then
  LYRICDECK_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal
# The portal client runs in Wayland sessions only; no Wayland server is needed for it.
export WAYLAND_DISPLAY=wayland-lyricdeck-test

write_three_songs

# --- no portal: a bus address where no bus listens, and a second bus whose portal lacks the
# interface (the real front end, started on demand, with no desktop behind it; it ends with its
# bus, which says nothing on standard error).
dbus-daemon --session --nofork --print-address=3 3>"$work/bare-bus" >/dev/null 2>&1 &
stop_at_exit $!
wait_until 5000 test -s "$work/bare-bus" || fail "the second session bus did not start"
mkdir -p "$work/no-portals"
cases=(
  "no bus|DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus"
  "a bus without the interface|DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bare-bus") XDG_DESKTOP_PORTAL_DIR=$work/no-portals"
)
for entry in "${cases[@]}"; do
  start_pane plain "env ${entry#*|} '$player'"
  wait_picture plain "$(song 2)" 15000
  tm send-keys -t plain C-Right
  wait_picture plain "$(song 0)" 5000
  tm kill-session -t plain
  echo "ok: ${entry%%|*}"
done

# --- the portal with a stand-in desktop
desktop=lyricdecktest
backend=org.freedesktop.impl.portal.desktop.$desktop
mkdir -p "$work/portals"
printf '[portal]\nDBusName=%s\nInterfaces=org.freedesktop.impl.portal.GlobalShortcuts\nUseIn=%s\n' \
  "$backend" "$desktop" >"$work/portals/$desktop.portal"
export XDG_DESKTOP_PORTAL_DIR=$work/portals XDG_CURRENT_DESKTOP=$desktop

mkfifo "$work/to-desktop"
"$fake_portal" "$backend" <"$work/to-desktop" >"$work/desktop.log" 2>&1 &
stop_at_exit $!
exec 3>"$work/to-desktop"
wait_until 5000 grep -q '^ready' "$work/desktop.log" || fail "the stand-in desktop did not start: $(cat "$work/desktop.log")"
"$portal" --replace >"$work/portal.log" 2>&1 &
stop_at_exit $!
# Until it owns its name, a call from the player would have the bus start another portal, one
# that knows nothing of the stand-in desktop.
portal_up() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.portal.Desktop 2>/dev/null | grep -q true
}
wait_until 10000 portal_up || fail "xdg-desktop-portal did not start: $(cat "$work/portal.log")"
echo "decline frame" >&3
wait_until 5000 grep -qx 'declined frame' "$work/desktop.log" || fail "the stand-in desktop did not take the decline"

start_pane player "'$player'"
wait_picture player "$(song 2)" 15000

# id | the trigger the player asks for
bindings=(
  "next|CTRL+Right"
  "previous|CTRL+Left"
  "topmost|CTRL+t"
  "frame|CTRL+m"
)
bound() { grep -qx "bind $1 $2" "$work/desktop.log"; }
for entry in "${bindings[@]}"; do
  wait_until 10000 bound "${entry%|*}" "${entry#*|}" ||
    fail "no binding of ${entry%|*} to ${entry#*|}; the desktop saw:"$'\n'"$(cat "$work/desktop.log")"$'\n'"portal: $(cat "$work/portal.log")"
done
echo "ok: the four shortcuts bound"

# activation | song shown afterwards
activations=(
  "next|0"
  "previous|2"
)
for entry in "${activations[@]}"; do
  echo "activate ${entry%|*}" >&3
  acted_once player "$(song "${entry#*|}")" "activation of ${entry%|*}"
  echo "ok: activate ${entry%|*}"
done

# --- started again: what the desktop lists as bound is not asked for again
tm kill-session -t player
start_pane player "'$player'"
wait_picture player "$(song 2)" 15000
bindings_answered() { [ "$(grep -c '^bound' "$work/desktop.log")" -ge "$1" ]; }
wait_until 10000 bindings_answered 2 || fail "the second start bound nothing; the desktop saw:"$'\n'"$(cat "$work/desktop.log")"
# The bindings asked for after the desktop's first answer.
asked_again=$(awk '/^bound/ { answers++; next } answers == 1 && /^bind /' "$work/desktop.log")
[[ $asked_again == "bind frame CTRL+m" ]] ||
  fail "the second start asked for [$asked_again], not the declined frame alone; the desktop saw:"$'\n'"$(cat "$work/desktop.log")"
echo "ok: started again, only the declined shortcut is asked for"
echo "activate next" >&3
acted_once player "$(song 0)" "activation of next after the second start"
echo "ok: activate next after the second start"

# --- Activated from a peer that is not the portal, for the player's session: sent to all, and
# sent to the player's connection alone; neither switches the song.
session=$(grep '^session ' "$work/desktop.log" | tail -n1 | cut -d' ' -f2)
player_name=${session%/*}
player_name=:${player_name##*/}
player_name=${player_name//_/.}
for dest in "" "--dest $player_name"; do
  # shellcheck disable=SC2086 # $dest is empty or two words
  gdbus emit --session $dest --object-path /org/freedesktop/portal/desktop \
    --signal org.freedesktop.portal.GlobalShortcuts.Activated "objectpath '$session'" "'next'" "uint64 0" "@a{sv} {}"
  sleep 1.1
  [[ $(picture player) == "$(song 0)" ]] || fail "Activated from another peer (${dest:-to all}) switched the song: $(picture player)"
  echo "ok: Activated from another peer ${dest:+to $player_name }ignored"
done
echo "PASS"
