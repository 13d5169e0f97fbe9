#!/usr/bin/env bash
# A locale named in the environment but not installed must not stop the player at start-up:
# it keeps running (idle on an empty playlist) until it is stopped from outside.
set -u
player=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
: > list3.txt
LC_ALL=xx_YY.UTF-8 LANG=xx_YY.UTF-8 timeout 2 "$player" </dev/null >out.txt 2>err.txt
code=$?
if [ "$code" -ne 124 ]; then
    echo "player ended with $code instead of running on; stderr:" >&2
    cat err.txt >&2
    exit 1
fi
echo "still running after 2 s with an unknown locale"
