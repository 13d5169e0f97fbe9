#!/usr/bin/env bash
# The WinHTTP client alone under Wine, against a stand-in server on 127.0.0.1 that this script
# starts: statuses with their bodies and Retry-After, the body bound, the whole-answer limit,
# the stop flag, refused and reset connections, URLs passed unchanged or refused, and several
# threads at once (the cases are in http_get.cpp).
# Usage: http_get.sh RUN_DIR
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/lib.sh
source "$scripts/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$scripts/../support/wine.sh"
wine_env "$1"
require_tools python3
at_exit stop_wine
fetch=$scripts/../../lyricdeck-list/fetch
build_windows_check "$work/http_get.exe" -I"$fetch" "$scripts/http_get.cpp" "$fetch/http_client_winhttp.cpp" -lwinhttp
cd "$work"

python3 "$scripts/http_get_server.py" ports &
stop_at_exit $!
wait_until 10000 test -s ports || fail "the stand-in server did not start"
read -r port refused_port <ports

status=0
timeout -k 5 90 wine http_get.exe "$port" "$refused_port" >printed 2>err || status=$?
tr -d '\r' <printed
((status == 0)) || fail "http_get.exe ended with $status: $(head -c 2000 err)"
echo "WinHTTP client under Wine: every case as expected"
