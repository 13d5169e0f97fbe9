# shellcheck shell=bash disable=SC2154 # $work comes from lib.sh
# The stand-in LRCLIB for the fetch checks, on 127.0.0.1. Sourced after lib.sh.
require_tools python3

# Starts the stand-in serving RECORDS (a JSON file, see lrclib_standin.py) with its requests
# logged to $work/lrclib.log, stopped when the script ends; sets $lrclib_url. Extra arguments
# (--max-requests N, --lifetime S) go to the stand-in.
start_lrclib() {
  local records=$1 port=""
  shift
  python3 "$support_dir/lrclib_standin.py" "$records" --log "$work/lrclib.log" "$@" >"$work/lrclib.port" &
  stop_at_exit $!
  wait_until 10000 test -s "$work/lrclib.port" || fail "the stand-in LRCLIB printed no port"
  read -r _ port <"$work/lrclib.port"
  lrclib_url=http://127.0.0.1:$port
}

# The requests the stand-in got, one a line (path and query as sent).
lrclib_requests() { cat "$work/lrclib.log" 2>/dev/null || true; }
