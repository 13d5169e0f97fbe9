# Sourced by the Wine checks that drive lyricdeck.exe in a wineconsole window under Xvfb.

# Wine makes two windows of class conhost.exe: the console, named after the program, and an
# input-method window. Sets $window to the console's.
window=""
find_window() {
  local w
  for w in $(xdotool search --class conhost.exe 2>/dev/null); do
    if xprop -id "$w" WM_NAME 2>/dev/null | grep -q 'lyricdeck\.exe"$'; then
      window=$w
      return 0
    fi
  done
  return 1
}

# Ctrl plus key $1. Wine's key state only sees keys sent to a Wine window: the console gets
# the focus first. The keys are held 200 ms, well past the watchers' 10 ms polls.
press() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool keydown ctrl keydown "$1"
  sleep 0.2
  xdotool keyup "$1" keyup ctrl
}
