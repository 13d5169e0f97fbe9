#!/usr/bin/env bash
# The player in a Wayland terminal: a headless sway session with XWayland, foot as the
# terminal (tmux inside it, so that the picture can be read), keys typed through the
# compositor by wtype. DISPLAY is set and WINDOWID is not, as in a desktop's Wayland session;
# the player shows its lyrics, and Ctrl+Right and Ctrl+Left switch the song once each.
# Usage: sway_foot.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
require_tools sway Xwayland foot wtype grim tmux runuser
[ "$(id -u)" -eq 0 ] || { echo "SKIP: making the session's user needs root"; exit 77; }

# sway refuses to run as root: a user of its own, made once.
user=lyricdeck-wayland
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /bin/sh "$user"
as_user() { runuser -u "$user" -- "$@"; }

chmod 755 "$work"
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
chown "$user" "$home" "$runtime"
for n in 0 1 2; do
  printf '[00:00.10]song %s\n' "$n" >"$work/s$n.lrc"
  write_wav "$work/s$n.wav" 30000
done
write_playlist s0.lrc s0.wav s1.lrc s1.wav s2.lrc s2.wav
chmod a+r "$work"/*

# The user's tmux server, its socket in the runtime folder.
tm() { as_user tmux -S "$runtime/tmux.sock" "$@"; }
# foot's tmux server outlives sway and would keep the player playing.
stop_user_tmux() { tm kill-server 2>/dev/null || true; }
at_exit stop_user_tmux
picture() { tm capture-pane -p -t player; }
rows() { printf '%s\n' "$1" "$2" "$3" "$4"; }
song() { rows '' "   song $1" '' ''; }
shows() { [[ $(picture 2>/dev/null) == "$1" ]]; }

# XWayland from the start, so that DISPLAY is there when foot starts; foot runs tmux at 45 x 4.
cat >"$work/sway.conf" <<CONF
xwayland force
output HEADLESS-1 resolution 800x600
exec foot -T lyricdeck-foot -W 45x4 -- tmux -S $runtime/tmux.sock -f /dev/null new-session -s player \
  "cd $work && exec $player"
CONF
chmod a+r "$work/sway.conf"
# Stopped, sway leaves XWayland's lock file and socket behind; each one left makes the next
# Xvfb of the other checks step over a dead display. Run after sway is stopped.
remove_dead_x_displays() {
  local lock number
  for lock in /tmp/.X*-lock; do
    [[ $(stat -c %U "$lock" 2>/dev/null) == "$user" ]] || continue
    kill -0 "$(tr -d ' \n' <"$lock")" 2>/dev/null && continue
    number=${lock#/tmp/.X}
    number=${number%-lock}
    rm -f "$lock" "/tmp/.X11-unix/X$number"
  done
}
at_exit remove_dead_x_displays
as_user env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
# runuser does not pass a signal on to sway, which outlived the check with its XWayland: stop
# everything the session's user runs, which is this check's alone.
stop_session() {
  pkill -u "$user" 2>/dev/null || true
  wait_until 3000 session_gone || pkill -KILL -u "$user" 2>/dev/null || true
  wait_until 3000 session_gone || true
}
session_gone() { ! pgrep -u "$user" >/dev/null; }
at_exit stop_session
wait_until 20000 shows "$(song 2)" ||
  fail "the player's picture did not show in foot: $(picture 2>&1)"$'\n'"$(tail -n 20 "$work/sway.log")"
pane_env=$(tm show-environment -t player 2>/dev/null || true)
[[ $pane_env == *DISPLAY=:* ]] || fail "the session has no X display (XWayland): $pane_env"
echo "ok: the picture, with DISPLAY set and no WINDOWID"

wayland() { as_user env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1 "$@"; }
wayland grim "$runtime/foot.png" && cp "$runtime/foot.png" "${LYRICDECK_SCREENSHOT_DIR:-$work}/" 2>/dev/null || true

# key | song shown afterwards
cases=(
  "Right|0"
  "Left|2"
)
for entry in "${cases[@]}"; do
  key=${entry%|*}
  expected=$(song "${entry#*|}")
  # A new virtual keyboard brings its own keymap; a key sent at once is sometimes lost.
  wayland wtype -s 150 -M ctrl -k "$key" -m ctrl
  wait_until 5000 shows "$expected" || fail "Ctrl+$key typed into foot did not switch the song: $(picture)"
  # The switch looks at the keys again 1000 ms later: one press must not count twice.
  sleep 1.1
  shows "$expected" || fail "Ctrl+$key switched more than once: $(picture)"
  echo "ok: Ctrl+$key"
done
echo "PASS"
