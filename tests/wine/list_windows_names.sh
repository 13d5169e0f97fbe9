#!/usr/bin/env bash
# lyricdeck-list.exe under Wine on names as Windows sees them: a folder whose full path is
# longer than 260 characters, ÉTÉ.wav beside été.lrc (case folded beyond ASCII), a song named in
# Unicode form D beside form C lyrics (a Mac copy); then lyricdeck.exe on that list saved as
# Notepad's "Unicode" (UTF-16 with its mark) plays the deep song, which it starts with, with its
# lyrics (+mci trace).
# Usage: list_windows_names.sh WINDOWS_BUILD_DIR RUN_DIR
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
windows_program "$1/lyricdeck-list.exe"
player=$1/lyricdeck.exe
at_exit stop_wine
cd "$work"

deep=.
for i in 1 2 3 4 5 6 7 8; do deep="$deep/A folder with a rather long name, part $i"; done
mkdir -p "$deep"
(( ${#work} + ${#deep} > 260 )) || fail "the deep folder's path is only $(( ${#work} + ${#deep} )) characters"
line='Lines from the deepest folder'
write_wav "$deep/Deep.wav" 3000
printf '[00:00.30]%s\n' "$line" >"$deep/Deep.lrc"
write_wav "$work/ÉTÉ.wav" 3000
printf '[00:00.30]summer\n' >"$work/été.lrc"
nfd=$'Cafe\xcc\x81'
write_wav "$work/$nfd.wav" 3000
printf '[00:00.30]coffee\n' >"$work/Café.lrc"

timeout -k 5 60 wine "$exe" </dev/null >printed 2>err || fail "lyricdeck-list.exe ended with $?: $(cat err)"
grep -qF $'Wrote .\\list3.txt: 3 songs, 3 with lyrics.\r' printed ||
  note_failure "lyricdeck-list.exe did not list 3 songs, all with lyrics: $(cat printed err)"
[ ! -s err ] || note_failure "lyricdeck-list.exe warned: $(cat err)"
windows_deep=$(printf '%s' "${deep#./}" | tr / '\\')
grep -qxF "$windows_deep\\Deep.wav"$'\r' list3.txt || note_failure "list3.txt does not name the deep song"
grep -qxF $'été.lrc\r' list3.txt || note_failure "ÉTÉ.wav was not paired with été.lrc"
grep -qxF $'Café.lrc\r' list3.txt || note_failure "the form D song was not paired with the form C lyrics"

# Notepad's "Unicode": the same list in UTF-16 after its mark. Three songs: the player starts
# with the third (index 5 counted round the list), the deep one.
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE list3.txt; } >list3.utf16 && mv list3.utf16 list3.txt
start_traced "$player"
shows_line() { grep -qF "$line" out || ! running "$pid"; }
wait_until 30000 shows_line || true
stop "$pid"

# Wine's trace cuts the long command short: its start tells the song.
first_open=$(first_mci_open trace)
[[ $first_open == 'open "A folder with a rather long name, part 1\'* ]] ||
  note_failure "the player's first open was '$first_open', not of the deep song"
mci_commands trace | grep -qx '+ play music1' || note_failure "the deep song was not played"
grep -qF "$line" out || note_failure "the deep song's lyric line was never shown"

((failures == 0)) || head -n 20 printed out trace >&2
end_with_failures
echo "lyricdeck-list.exe listed a folder past 260 characters and paired names by case and form; lyricdeck.exe played it from a UTF-16 list"
