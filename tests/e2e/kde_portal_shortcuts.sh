#!/usr/bin/env bash
# The portal's global shortcuts on the real KDE backend: a headless kwin_wayland (kglobalaccel
# runs inside it), xdg-desktop-portal with xdg-desktop-portal-kde, and the player in konsole, all
# on a private session bus. At each of two starts of the player: kglobalaccel lists the component
# lyricdeck with Ctrl+Right and Ctrl+Left, invoking its "next" switches the song the player holds
# open, and no System Settings window opens: the player's konsole keeps the focus.
# Usage: kde_portal_shortcuts.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
portal=/usr/libexec/xdg-desktop-portal
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
require_tools dbus-run-session dbus-monitor gdbus kwin_wayland konsole systemsettings
kde_backend=$(compgen -G '/usr/lib/*/libexec/xdg-desktop-portal-kde' | head -n1 || true)
if [ ! -x "$portal" ] || [ -z "$kde_backend" ]; then
  echo "SKIP: xdg-desktop-portal or its KDE backend is not installed (scripts/setup installs them)"
  exit 77
fi

# The whole check runs on a bus of its own, which ends with it.
if [ -z "${LYRICDECK_PRIVATE_BUS:-}" ]; then
  LYRICDECK_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

# A fresh home: kglobalaccel keeps what it registered in its configuration there.
runtime=$work/runtime
mkdir -p "$work/home" "$runtime" "$work/bin"
chmod 700 "$runtime"
unset DISPLAY WINDOWID XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export HOME=$work/home XDG_RUNTIME_DIR=$runtime XDG_CURRENT_DESKTOP=KDE LC_ALL=C.UTF-8
# What kwin's scripts print shows in its log only with this (focus_pid reads it there).
export QT_LOGGING_RULES='kwin_scripting=true'

for n in 0 1 2; do
  printf '[00:00.10]song %s\n' "$n" >"$work/s$n.lrc"
  write_wav "$work/s$n.wav" 30000
done
write_playlist s0.lrc s0.wav s1.lrc s1.wav s2.lrc s2.wav

bus_has() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

# Every portal request's answer, to show what the backend said when a check fails.
dbus-monitor --session "type='signal',interface='org.freedesktop.portal.Request'" >"$work/responses.log" 2>&1 &
stop_at_exit $!

# The installed kwin_wayland carries a file capability, which a container refuses to execute.
cp /usr/bin/kwin_wayland "$work/kwin_wayland"
"$work/kwin_wayland" --virtual --no-lockscreen --socket wayland-lyricdeck >"$work/kwin.log" 2>&1 &
stop_at_exit $!
wait_until 20000 bus_has org.kde.kglobalaccel || fail "kwin did not start kglobalaccel: $(tail -n 20 "$work/kwin.log")"
export WAYLAND_DISPLAY=wayland-lyricdeck QT_QPA_PLATFORM=wayland

# Plasma opens systemsettings:// links with System Settings; this bare session has no opener
# for them, so the backend gets one that notes the link and does the same.
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
echo "\$1" >>"$work/opened.log"
case \$1 in systemsettings://*) exec systemsettings ;; esac
OPENER
chmod +x "$work/bin/xdg-open"
PATH=$work/bin:$PATH "$kde_backend" >"$work/kde-backend.log" 2>&1 &
stop_at_exit $!
wait_until 10000 bus_has org.freedesktop.impl.portal.desktop.kde ||
  fail "xdg-desktop-portal-kde did not start: $(cat "$work/kde-backend.log")"
# Until it owns its name, a call from the player would have the bus start another portal.
"$portal" --replace >"$work/portal.log" 2>&1 &
stop_at_exit $!
wait_until 10000 bus_has org.freedesktop.portal.Desktop || fail "xdg-desktop-portal did not start: $(cat "$work/portal.log")"

# One line for each answer of the portal: the request's token, the response code and each
# shortcut the answer lists with its trigger (the answers as dbus-monitor prints them).
answers() {
  awk '
    /member=Response/ {
      if (line != "") print line
      token = $0; sub(/.*\/request\/[^\/]*\//, "", token); sub(/;.*/, "", token)
      line = token ":"; next
    }
    /^   uint32 / { line = line " response " $2; next }
    /struct \{/ { id_next = 1; next }
    id_next && /string "/ { v = $0; sub(/^[^"]*"/, "", v); sub(/"$/, "", v); line = line " " v; id_next = 0; next }
    /string "trigger_description"/ { trigger_next = 1; next }
    trigger_next && /string "/ { v = $0; sub(/^[^"]*string "/, "", v); sub(/"$/, "", v); line = line "=" v; trigger_next = 0; next }
    END { if (line != "") print line }
  ' "$work/responses.log"
}

what_the_backend_said() {
  printf '\n--- the portal answered:\n%s\n--- the KDE backend:\n%s\n--- links opened:\n%s\n' \
    "$(answers)" "$(cat "$work/kde-backend.log")" "$(cat "$work/opened.log" 2>/dev/null)"
}

# The key codes kglobalaccel stores (Qt's: Ctrl 0x04000000 with Right 0x01000014, Left 0x01000012).
ctrl_right=83886100
ctrl_left=83886098
# The component's shortcuts: (id, name, component, ..., its keys, its default keys).
shortcut_infos() {
  gdbus call --session --dest org.kde.kglobalaccel --object-path /component/lyricdeck \
    --method org.kde.kglobalaccel.Component.allShortcutInfos 2>/dev/null
}
has_key() { shortcut_infos | grep -q "('$1', [^)]*\[$2\]"; }
keys_listed() { has_key next "$ctrl_right" && has_key previous "$ctrl_left"; }

# The song file the player holds open.
song_held() {
  local fd target
  for fd in /proc/"$1"/fd/*; do
    target=$(readlink "$fd" 2>/dev/null) || continue
    [[ $target == "$work"/s?.wav ]] && basename "$target"
  done
  return 0
}
holds() { [[ $(song_held "$1") == "$2" ]]; }

# True once the portal answered $1 sessions of the player (its token is lyricdeck_session). From
# that answer on the player hears activations; kglobalaccel lists the keys it keeps from an
# earlier start before that.
sessions_answered() {
  (($(grep -c '/lyricdeck_session; interface=org.freedesktop.portal.Request; member=Response' "$work/responses.log") >= $1))
}

# A System Settings process of this session (another session's on the machine is not ours).
ours() { tr '\0' '\n' <"/proc/$1/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$runtime"; }
settings_running() {
  local pid
  for pid in $(pgrep -x systemsettings); do ours "$pid" && return 0; done
  return 1
}

# The process id of the window that has the focus, asked of kwin by a script of its own.
# Each script needs a name of its own; callers run this in a subshell, so no counter lasts.
focus_pid() {
  local name mark
  name=focus_$(now_ms)_$BASHPID
  mark="lyricdeck $name:"
  printf 'print("%s " + (workspace.activeClient ? workspace.activeClient.pid : 0));\n' "$mark" >"$work/$name.js"
  gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.loadScript \
    "$work/$name.js" "$name" >/dev/null
  gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.start >/dev/null
  wait_until 5000 grep -aq "$mark" "$work/kwin.log" || return 1
  grep -a "$mark" "$work/kwin.log" | tail -n1 | sed 's/.*: //'
}

# True once the focus left the player's konsole $terminal.
window_of_settings_shown() { [[ $(focus_pid) != "$terminal" ]]; }

# Stops this session's System Settings, left open by a failed check.
stop_settings() {
  local pid
  for pid in $(pgrep -x systemsettings); do ours "$pid" && stop "$pid"; done
}
at_exit stop_settings

starts=0
for start in first second; do
  starts=$((starts + 1))
  konsole --separate --workdir "$work" -e "$player" >"$work/konsole-$start.log" 2>&1 &
  terminal=$!
  stop_at_exit "$terminal"
  player_up() { pid=$(pgrep -P "$terminal" -x lyricdeck) && holds "$pid" s2.wav; }
  wait_until 20000 player_up || fail "$start start: the player did not start in konsole: $(tail -n 5 "$work/konsole-$start.log")"

  # Each fault of a start shows in one run.
  if wait_until 10000 keys_listed; then
    echo "ok: $start start: kglobalaccel lists lyricdeck's next Ctrl+Right and previous Ctrl+Left"
  else
    note_failure "$start start: kglobalaccel lists no lyricdeck with Ctrl+Right and Ctrl+Left:" \
      "$(shortcut_infos || echo 'no such component')"
  fi

  wait_until 10000 sessions_answered "$starts" || note_failure "$start start: the portal did not answer the player's session"
  gdbus call --session --dest org.kde.kglobalaccel --object-path /component/lyricdeck \
    --method org.kde.kglobalaccel.Component.invokeShortcut next >/dev/null 2>&1 || true
  if wait_until 5000 holds "$pid" s0.wav; then
    echo "ok: $start start: invoking next switched the song"
  else
    note_failure "$start start: invoking next left the player at $(song_held "$pid")"
  fi

  # The backend asks for the settings window right after binding; give it time to show.
  if wait_until 3000 settings_running; then
    note_failure "$start start: System Settings opened"
    wait_until 10000 window_of_settings_shown || true
  fi
  [ ! -s "$work/opened.log" ] || note_failure "$start start: the backend opened $(tr '\n' ' ' <"$work/opened.log")"
  if ! focused=$(focus_pid); then
    note_failure "$start start: kwin did not say which window has the focus"
  elif [[ $focused != "$terminal" ]]; then
    note_failure "$start start: the focus went to process $focused ($(ps -o args= -p "$focused")), not the player's konsole"
  else
    echo "ok: $start start: the player's konsole has the focus"
  fi
  ((failures == 0)) || break
  stop "$terminal"
done
((failures == 0)) || what_the_backend_said >&2
end_with_failures
echo "PASS"
