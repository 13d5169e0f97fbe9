#!/usr/bin/env bash
# Runs the window-call and key-state tests of the posix layer against a private Xvfb.
# Usage: x11_window_test.sh PATH_TO_TEST_PROGRAM [gtest arguments]
set -euo pipefail
program=${1:?path to the test program}
shift

# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/x11.sh
source "$(dirname "$0")/../support/x11.sh"
require_tools Xvfb xdotool
start_xvfb
"$program" "$@"
