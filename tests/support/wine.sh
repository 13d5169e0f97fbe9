# shellcheck shell=bash
# The Windows programs under Wine: a throw-away Wine set-up, and Wine's +mci trace read back as
# the media commands a program sent. Sourced after lib.sh.

# Points Wine at the set-up under RUN_DIR (which tests/wine/prefix.sh makes) as $run_dir; skips
# the script where Wine is not installed.
wine_env() {
  run_dir=$1
  export HOME="$run_dir/home"
  export WINEPREFIX="$run_dir/prefix"
  # Wine leaves its server folder in TMPDIR: keep it in the run folder, which the clean-up removes.
  export TMPDIR="$run_dir/tmp"
  export WINEDEBUG=-all
  # No Mono or Gecko installers and no menu entries: none of them is needed by a console program.
  # No PulseAudio driver either: sound goes to ALSA's null device on every machine alike.
  export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winepulse.drv="
  export LANG=C.UTF-8
  unset LC_ALL DISPLAY WAYLAND_DISPLAY
  require_tools wine
}

# The Windows program PATH as $exe; fails when it has not been built.
windows_program() {
  exe=$1
  [ -f "$exe" ] || fail "no $exe: build the Windows programs first"
}

# Builds the Windows program OUT from SOURCES (C++17, static) against the platform layer's
# Windows folder and headers, for checks that run a piece of that layer alone.
build_windows_check() {
  local out=$1 platform
  shift
  require_tools x86_64-w64-mingw32-g++-posix
  platform=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../platform" && pwd)
  x86_64-w64-mingw32-g++-posix -std=c++17 -O1 -static -I"$platform/windows" -I"$platform/include" -o "$out" "$@"
}

# Ends every process of the prefix: Wine's own outlive the program they ran.
stop_wine() { timeout 30 wineserver -k 2>/dev/null || true; }

# Each media command in the +mci trace FILE as the program sent it, in order, marked "+" when a
# device took it (its verb line follows) and "-" otherwise.
mci_commands() {
  awk '
    function flush() { if (cmd != "") print (taken ? "+ " : "- ") cmd; cmd = ""; taken = 0 }
    /trace:mci:mciSendStringW \(L"/ {
      flush()
      s = $0; sub(/.*mciSendStringW \(L"/, "", s); sub(/", [0-9A-Fa-f]+, [0-9]+, [0-9A-Fa-f]+\)$/, "", s)
      gsub(/\\"/, "\"", s); cmd = s; next
    }
    /trace:mci:mciSendStringW verb=/ { taken = 1 }
    END { flush() }' "$1" |
    # Wine opens an unknown alias by itself ("open ALIAS wait"): not a command of the program.
    grep -v -E '^[-+] open [^ "]+ wait$' || true
}

# Starts the Windows program $1 under Wine in this folder, with no input, its output in "out"
# and its +mci trace in "trace"; ended after 60 s or at exit. Its pid is in $pid.
start_traced() {
  WINEDEBUG=-all,+mci timeout -k 5 60 wine "$1" </dev/null >out 2>trace &
  pid=$!
  stop_at_exit "$pid"
}

# The first open command in the +mci trace FILE, without its mark.
first_mci_open() { mci_commands "$1" | sed -n 's/^[-+] \(open .*\)/\1/p' | head -n 1; }

# True once lyricdeck.exe's wineconsole window exists; its id is then in $window. Wine makes two
# windows of class conhost.exe: the console, named after the program, and an input-method window.
find_console_window() {
  local w
  for w in $(xdotool search --class conhost.exe 2>/dev/null); do
    if xprop -id "$w" WM_NAME 2>/dev/null | grep -q 'lyricdeck\.exe"$'; then
      window=$w
      return 0
    fi
  done
  return 1
}

# Ctrl plus KEY in the console window $window (press of x11.sh): Wine's key state only sees
# keys sent to a Wine window, so the console gets the focus first.
press_in_console() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  press "$1"
}

# For the checks that keep every picture of a pane in $seen and list the expected lines not yet
# shown with their own `missing`: notes a failure MESSAGE with those lines and what the pane
# showed, and returns 1; returns 0 when every line was shown.
note_lines_not_shown() {
  local not_shown
  not_shown=$(missing)
  [ -z "$not_shown" ] && return 0
  note_failure "$1"
  printf '%s\n' "$not_shown" >&2
  echo "the pane showed:" >&2
  sort -u "$seen" | head -n 40 >&2
  return 1
}

# Three silent 60 s songs alpha, bravo and carol in $work (each showing "NAME opens" at 0.2 s;
# playback starts with carol), and $exe playing them in a wineconsole window on an X server
# and window manager of its own, with the +mci trace in $work/trace. The window is $window.
# Needs x11.sh.
start_console_player() {
  local song
  start_xvfb
  start_openbox
  # Wine's processes outlive wineconsole: end every process of this prefix before the X server.
  at_exit stop_wine
  cd "$work"
  for song in alpha bravo carol; do
    write_wav "$song.wav" 60000
    printf '[00:00.20]%s opens\n' "$song" >"$song.lrc"
  done
  write_playlist alpha.lrc alpha.wav bravo.lrc bravo.wav carol.lrc carol.wav
  WINEDEBUG=-all,+mci wineconsole "$exe" >console.out 2>trace &
  stop_at_exit $!
  wait_until 30000 find_console_window || fail "no console window of class conhost.exe appeared"
}
