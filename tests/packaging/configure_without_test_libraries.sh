#!/usr/bin/env bash
# A configure as on a machine without GoogleTest and Google Benchmark (Windows, or a user's
# Linux box): it must succeed and build both programs, and leave tests and benchmarks out.
# Asking for the tests without GoogleTest must stop the configure with an error instead.
set -euo pipefail
source=$1 out=$2
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
rm -rf "$out"
no_libraries=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

# Release: no -g, so ccache serves the objects of the other trees whatever the build folder.
if ! cmake -S "$source" -B "$out/plain" -DCMAKE_BUILD_TYPE=Release "${no_libraries[@]}" >"$out.configure.log" 2>&1; then
  cat "$out.configure.log" >&2
  fail "the configure without GoogleTest and Google Benchmark failed"
fi
cmake --build "$out/plain" -j2 --target lyricdeck textprobe >"$out.build.log" 2>&1 ||
  { tail -n 30 "$out.build.log" >&2; note_failure "the programs did not build"; }
for exe in lyricdeck textprobe; do
  [ -x "$out/plain/$exe" ] || note_failure "$exe was not built"
done
targets=$(cmake --build "$out/plain" --target help)
for target in lyricdeck_tests lyrics_bench media_start_bench; do
  grep -qw "$target" <<<"$targets" && note_failure "target $target exists although its library was not found"
done

if cmake -S "$source" -B "$out/forced" "${no_libraries[@]}" -DLYRICDECK_TESTS=ON >"$out.forced.log" 2>&1; then
  note_failure "LYRICDECK_TESTS=ON without GoogleTest configured without an error"
elif ! grep -q 'GTest' "$out.forced.log"; then
  cat "$out.forced.log" >&2
  note_failure "LYRICDECK_TESTS=ON without GoogleTest failed without naming GTest"
fi

end_with_failures
rm -rf "$out" "$out".*.log
echo "configured and built lyricdeck and textprobe without GoogleTest and Google Benchmark; no test or benchmark targets"
