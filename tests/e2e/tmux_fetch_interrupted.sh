#!/usr/bin/env bash
# Ctrl+C while lyricdeck-list --fetch-lyrics waits on a slow answer: it stops at once with status
# 130, keeps the lyrics already written and writes the list, leaves no partial file, and gives
# the terminal back as it was, the progress line gone.
# Usage: tmux_fetch_interrupted.sh PATH_TO_LYRICDECK_LIST
set -euo pipefail
lister=$(readlink -f "${1:?path to lyricdeck-list}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
# shellcheck source=../support/lrclib.sh
source "$(dirname "$0")/../support/lrclib.sh"
plain_terminal

# Songs whose facts come from their names ("Artist - Title"): enough of an MP3 for the scan.
music=$work/music
mkdir -p "$music"
records='{"records": ['
for n in 1 2 3; do
  printf 'ID3\x04\x00\x00\x00\x00\x00\x00' >"$music/Harbour - Quick $n.mp3"
  records+="{\"id\": $n, \"trackName\": \"Quick $n\", \"artistName\": \"Harbour\", \"duration\": 200,"
  records+=" \"instrumental\": false, \"plainLyrics\": null, \"syncedLyrics\": \"[00:01.00] Quick $n\"},"
done
printf 'ID3\x04\x00\x00\x00\x00\x00\x00' >"$music/Harbour - Slow One.mp3"
records+='{"id": 9, "trackName": "Slow One", "artistName": "Harbour", "duration": 200, "instrumental": false,'
records+=' "plainLyrics": null, "syncedLyrics": "[00:01.00] too late"}],'
records+=' "misbehave": {"Slow One": {"kind": "slow", "seconds": 30}}}'
printf '%s\n' "$records" >"$work/records.json"
start_lrclib "$work/records.json" --max-requests 20 --lifetime 60
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache

# The pane's shell notes the terminal's settings before and after, and the status. Bash: it goes
# on after a program that handled Ctrl+C itself, where a plain sh would end with it.
cat >"$work/run.sh" <<RUN
stty -g >'$work/stty.before'
cd '$music' && '$lister' --fetch-lyrics --server '$lrclib_url'
echo "status \$?"
stty -g >'$work/stty.after'
# The pane stays, so that its cursor is read from the live terminal.
sleep 60
RUN
start_pane fetch "exec bash '$work/run.sh'" 80x6
# The three quick songs are in; the slow one waits.
wait_until 10000 test -e "$music/Harbour - Quick 3.lrc" -a -e "$music/Harbour - Quick 1.lrc" ||
  fail "the quick songs' lyrics were not written: $(picture fetch)"
shows() { grep -q "$1" <<<"$(picture fetch)"; }
wait_until 5000 shows 'Lyrics: 3/4' || fail "no progress line: $(picture fetch)"
tm send-keys -t fetch C-c
pressed=$(now_ms)
wait_until 5000 shows '^status ' || fail "still running 5 s after Ctrl+C: $(picture fetch)"
took=$(($(now_ms) - pressed))
((took < 2000)) || fail "it took $took ms to stop"
shown=$(history fetch)
echo "$shown"

grep -qx 'status 130' <<<"$shown" || fail "the status was not 130"
! grep -q 'Lyrics: ' <<<"$shown" || fail "the progress line stayed"
grep -qF 'Stopped after 3 of 4 songs.' <<<"$shown" || fail "no word of the stop"
[[ $(tm display -p -t fetch '#{cursor_flag}') == 1 ]] || fail "the cursor is hidden"
wait_until 2000 test -s "$work/stty.after" || fail "the shell did not go on after the program"
diff "$work/stty.before" "$work/stty.after" >&2 || fail "the terminal's settings changed (diff above)"
[[ ! -e "$music/Harbour - Slow One.lrc" ]] || fail "the slow song got lyrics"
leftovers=$(find "$music" -name '*.part')
[[ -z $leftovers ]] || fail "a partial file is left: $leftovers"
grep -qxF 'Harbour - Quick 2.lrc' "$music/list3.txt" || fail "list3.txt does not name the lyrics written"
echo "PASS"
