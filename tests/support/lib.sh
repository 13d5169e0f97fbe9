# shellcheck shell=bash
# The base of every test script, sourced after `set -euo pipefail`: a temporary folder $work,
# one list of what to undo at exit, polling in milliseconds, and the two ways a check fails.
# Topic files (tmux.sh, x11.sh, wine.sh, proc.sh) are sourced on top of it.
# Exit status 77 means "skipped" (SKIP_RETURN_CODE in the tests.cmake files).

support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=silent_wav.sh
source "$support_dir/silent_wav.sh"

# Prints "FAIL: MESSAGE" and ends the script with status 1.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# For checks that show every fault in one run: note_failure prints "FAIL: MESSAGE" and goes on;
# end_with_failures ends the script with status 1 if any was noted. $failures counts them.
failures=0
note_failure() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
end_with_failures() {
  ((failures == 0)) && return 0
  echo "$failures check(s) failed" >&2
  exit 1
}

# Skips the script (status 77) unless every TOOL is on PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup installs it)"
      exit 77
    fi
  done
}

# --- at exit: steps run last registered first, so that a server started before its clients
# is stopped after them, and $work goes last of all.
exit_steps=()
# Runs COMMAND... when the script ends, however it ends.
at_exit() { exit_steps+=("$(printf '%q ' "$@")"); }
run_exit_steps() {
  local i
  for ((i = ${#exit_steps[@]} - 1; i >= 0; i--)); do
    eval "${exit_steps[i]}" || true
  done
}
trap run_exit_steps EXIT

work=$(mktemp -d "${TMPDIR:-/tmp}/lyricdeck-test.XXXXXX")
at_exit rm -rf "$work"
# The programs' log goes there too, never into the log of whoever runs the tests.
export XDG_STATE_HOME=$work/state

# Milliseconds since the epoch.
now_ms() {
  local t=${EPOCHREALTIME//[.,]/}
  echo $((10#$t / 1000))
}

# Runs COMMAND... every 50 ms until it succeeds (status 0) or MS milliseconds have passed
# (status 1). Polling, because the programs and servers under test act in their own time.
wait_until() {
  local limit=$1 deadline
  shift
  # A limit in seconds, as some scripts once passed, would time out at once: refuse it.
  if ! [[ $limit =~ ^[0-9]+$ ]] || ((limit < 100)); then
    fail "wait_until $limit $*: the limit is in milliseconds"
  fi
  deadline=$(($(now_ms) + limit))
  until "$@"; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

# True while process PID runs. A dead child stays a zombie until it is waited for: that
# counts as gone.
running() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  [[ ${stat##*) } != Z* ]]
}

none_running() {
  local pid
  for pid in "$@"; do
    ! running "$pid" || return 1
  done
}

# Ends processes PID...: TERM, KILL for any still there after 3 s; reaps those that are
# children of this script.
stop() {
  local pid left=()
  kill "$@" 2>/dev/null || true
  if ! wait_until 3000 none_running "$@"; then
    for pid in "$@"; do running "$pid" && left+=("$pid"); done
    kill -9 "${left[@]}" 2>/dev/null || true
  fi
  for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
}

# Stops processes PID... when the script ends.
stop_at_exit() { at_exit stop "$@"; }

# Writes list3.txt, the player's playlist, in $work from pairs of lyrics and media file names.
write_playlist() {
  printf '%s\n' "$@" >"$work/list3.txt"
}
