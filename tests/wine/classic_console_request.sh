#!/usr/bin/env bash
# The move to a classic console window under Wine. Wine's consoles are never pseudo consoles
# of Windows Terminal, and Wine's conhost.exe does not run a program named on its command line
# (it ends at once with 1), so the move cannot happen here. What can be seen: a helper that
# runs the player's start-up step as if its console window were a PseudoConsoleWindow sends
# the start request (in Wine's +process trace: the system folder's conhost.exe, then the
# program's full path, both quoted), sees the host end without the new player and carries on;
# marked as restarted, it requests nothing.
# Usage: classic_console_request.sh RUN_DIR
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/lib.sh
source "$scripts/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$scripts/../support/wine.sh"
wine_env "$1"
at_exit stop_wine
# A folder with a blank in its name: the path must reach the host as one argument.
work=$work/"classic console"
mkdir "$work"
platform=$scripts/../../platform
build_windows_check "$work/request.exe" "$scripts/classic_console_request.cpp" "$platform/windows/classic_console.cpp" \
  "$platform/windows/classic_console_start.cpp"
cd "$work"

starts() { tr -d '\r' <"$1" | grep -F 'trace:process:CreateProcessInternalW app L"C:\\windows\\system32\\conhost.exe"' || true; }
program=$(winepath -w "$work/request.exe" 2>/dev/null)
expected='cmdline L"\"C:\\windows\\system32\\conhost.exe\" \"'"${program//\\/\\\\}"'\""'

WINEDEBUG=-all,+process timeout 60 wine ./request.exe </dev/null >out 2>trace || note_failure "the helper failed: $(cat out)"
request=$(starts trace)
echo "start request: ${request#*CreateProcessInternalW }"
[ "$(printf '%s\n' "$request" | grep -c .)" -eq 1 ] || note_failure "not one start of conhost.exe: $request"
[[ $request == *"$expected" ]] || note_failure "the host's command line is not: $expected"
tr -d '\r' <out | grep -qx 'carried on' || note_failure "after the host ended without the player, the helper did not carry on: $(cat out)"

LYRICDECK_RESTARTED_BY=1 WINEDEBUG=-all,+process timeout 60 wine ./request.exe </dev/null >out 2>trace ||
  note_failure "the helper failed when restarted: $(cat out)"
[ -z "$(starts trace)" ] || note_failure "a restarted player asked for another start: $(starts trace)"
tr -d '\r' <out | grep -qx 'carried on' || note_failure "a restarted player did not carry on: $(cat out)"

end_with_failures
echo "the start request for a classic console host is made once, and the player carries on when it fails"
