#!/usr/bin/env bash
# lyricdeck-list --fetch-lyrics over SONGS tiny songs (10,000 unless given) against the stand-in
# LRCLIB on 127.0.0.1, which answers at once: the whole run's time and peak memory. Half the
# songs are found (a .lrc each), half are not (three requests each).
# Usage: bench/fetch_lyrics.sh PATH_TO_LYRICDECK_LIST [SONGS]
set -euo pipefail
lister=$(readlink -f "${1:?path to lyricdeck-list}")
songs=${2:-10000}
# shellcheck source=../tests/support/lib.sh
source "$(dirname "$0")/../tests/support/lib.sh"
# shellcheck source=../tests/support/lrclib.sh
source "$(dirname "$0")/../tests/support/lrclib.sh"
require_tools /usr/bin/time

# Facts from names ("Artist - Title"); enough of an MP3 for the scan.
music=$work/music
python3 - "$music" "$songs" "$work/records.json" <<'PY'
import json, os, sys
music, count, records = sys.argv[1], int(sys.argv[2]), sys.argv[3]
os.makedirs(music)
head = b"ID3\x04\x00\x00\x00\x00\x00\x00"
found = []
for n in range(count):
    with open(os.path.join(music, f"Artist {n % 97} - Title {n}.mp3"), "wb") as f:
        f.write(head)
    if n % 2 == 0:
        found.append({"id": n, "trackName": f"Title {n}", "artistName": f"Artist {n % 97}", "albumName": None,
                      "duration": 200, "instrumental": False, "plainLyrics": None,
                      "syncedLyrics": f"[00:01.00] Line of {n}\n[00:02.00] "})
json.dump({"records": found}, open(records, "w"))
PY
start_lrclib "$work/records.json" --max-requests $((songs * 3 + 10)) --lifetime 600
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
/usr/bin/time -f '%e %M' -o "$work/time" "$lister" --fetch-lyrics --server "$lrclib_url" "$music" >"$work/out" 2>&1 ||
  fail "lyricdeck-list failed: $(tail -5 "$work/out")"
read -r seconds peak_kb <"$work/time"
tail -n 4 "$work/out" | head -n 2
echo "songs: $songs  requests: $(lrclib_requests | wc -l)  lyrics written: $(find "$music" -name '*.lrc' | wc -l)"
echo "time: ${seconds} s  peak RSS: $((peak_kb / 1024)) MiB"
