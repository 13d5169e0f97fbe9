#!/usr/bin/env bash
# A locale named in the environment but not installed must not stop the player at start-up:
# it keeps running (idle on an empty playlist) until it is stopped from outside.
# Usage: unknown_locale.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"

cd "$work"
: >list3.txt
code=0
LC_ALL=xx_YY.UTF-8 LANG=xx_YY.UTF-8 timeout 2 "$player" </dev/null >out.txt 2>err.txt || code=$?
[ "$code" -eq 124 ] || fail "player ended with $code instead of running on; stderr: $(cat err.txt)"
echo "still running after 2 s with an unknown locale"
