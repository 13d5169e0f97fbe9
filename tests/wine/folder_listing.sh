#!/usr/bin/env bash
# The Windows folder listing under Wine: names match without regard to case, as Windows opens
# them; a name that Windows would change before opening (a trailing dot or blank), may be a
# short name or names a stream, and a path beyond ASCII (UTF-8 or ANSI), are left to a look of
# their own; a sub-folder is no file; a folder named by few paths is not listed.
# Usage: folder_listing.sh RUN_DIR
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/lib.sh
source "$scripts/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$scripts/../support/wine.sh"
wine_env "$1"
at_exit stop_wine
build_windows_check "$work/listing.exe" "$scripts/folder_listing.cpp" "$scripts/../../platform/windows/folder_listing.cpp" \
  "$scripts/../../platform/windows/wide_path.cpp"
cd "$work"
for i in 0 1 2 3 4 5 6 7; do printf '[00:01.00]x\n' >"filler$i.lrc"; done
printf '[00:01.00]x\n' >Song.lrc
printf '[00:01.00]x\n' >"été.lrc"
mkdir folder.lrc sub
printf '[00:01.00]x\n' >sub/inner.lrc

# Each path and the kind that Windows' own open would give it.
rows=(
  'song.lrc regular'
  'SONG.LRC regular'
  '.\song.lrc unknown'
  'missing.lrc no_file'
  'folder.lrc no_file'
  'song.lrc. unknown'
  'FOLDER.LRC no_file'
  'SONG~1.LRC unknown'
  'song.lrc:stream unknown'
  'ÉTÉ.lrc unknown'
  'sub\inner.lrc unknown'
  'sub/inner.lrc unknown'
)
paths=() kinds=()
for row in "${rows[@]}"; do paths+=("${row% *}"); kinds+=("${row##* }"); done
paths+=('song.lrc ') kinds+=(unknown)  # a trailing blank
timeout 60 wine listing.exe 8 "${paths[@]}" >printed 2>err || fail "listing.exe ended with $?: $(cat err)"
tr -d '\r' <printed | paste -d ' ' <(printf '%s\n' "${paths[@]}") - >got
paste -d ' ' <(printf '%s\n' "${paths[@]}") <(printf '%s\n' "${kinds[@]}") >want
diff want got >&2 || fail "the listing told other kinds than Windows would (diff above: expected, got)"
echo "folder listing under Wine: every path as expected"
