#!/usr/bin/env bash
# The Windows ZIP takes its demo from the native build's folder. Made from a cross-build that is
# pointed at no demo, or at one whose audio was never generated, cpack must fail and say which
# CMake variable names the demo folder, instead of packing the programs without it.
# Configures a cross-build of its own; nothing is compiled.
set -euo pipefail
source=$1 out=$2
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
rm -rf "$out"

# No demo at all, and the playlist and lyrics without the generated audio.
mkdir -p "$work/no-audio"
cp "$source/demo/list3.txt" "$source"/demo/*.lrc "$work/no-audio/"
first_audio=$(tr -d '\r' <"$source/demo/list3.txt" | sed -n '2p')
for case in "none list3.txt" "no-audio $first_audio"; do
  read -r folder missing <<<"$case"
  # The packaging's install steps alone: the programs are never built (cpack would build them).
  cmake -S "$source" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DLYRICDECK_DEMO_DIR="$work/$folder" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$work/configure.log" 2>&1 ||
    fail "the cross-build did not configure: $(cat "$work/configure.log")"
  if cpack --config "$out/CPackConfig.cmake" -G ZIP -B "$out/zip-$folder" >"$work/cpack.log" 2>&1; then
    note_failure "$folder: cpack made a ZIP without the demo"
  fi
  for needed in LYRICDECK_DEMO_DIR "$missing"; do
    grep -qF -- "$needed" "$work/cpack.log" || note_failure "$folder: cpack's message does not name $needed"
  done
  if compgen -G "$out/zip-$folder/*.zip" >/dev/null; then note_failure "$folder: a ZIP was left behind"; fi
  ((failures == 0)) || cat "$work/cpack.log" >&2
done

end_with_failures
rm -rf "$out"
echo "cpack refused a ZIP without the demo, and one without its audio, naming LYRICDECK_DEMO_DIR"
