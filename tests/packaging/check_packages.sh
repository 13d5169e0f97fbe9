#!/usr/bin/env bash
# Builds the Windows ZIP (from the cross-build) and the Linux .deb (from the native build) into
# OUT and checks what they hold. The ZIP: one folder with the three programs, README.txt and the
# demo side by side. The .deb: programs (stripped), demo, manual pages, copyright and changelog,
# a valid desktop entry with its icon, the packages its programs and plugins need, and no
# lintian error.
set -euo pipefail
native=$1 windows=$2 out=$3
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"

programs=(lyricdeck textprobe lyricdeck-list)
exes=("${programs[@]/%/.exe}")
for f in "$native/CPackConfig.cmake" "$windows/CPackConfig.cmake" "${exes[@]/#/$windows/}"; do
  [ -f "$f" ] || fail "no $f: configure and build both builds first"
done
# Not a skip: a machine that builds the packages must be able to check them.
for tool in lintian unzip readelf gzip man desktop-file-validate xmllint; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
done

# The demo as it must be installed: the playlist, every lyrics file and every media file that
# the playlist names, from the demo folder that the native build makes.
demo=$(
  cd "$native/demo"
  { echo list3.txt; ls -1 -- *.lrc; tr -d '\r' <list3.txt | sed -n '2~2p'; } | sort -u
)
for f in $demo; do
  [ -f "$native/demo/$f" ] || fail "$native/demo/$f is missing: build the native target demo_audio first"
done
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$native/CPackConfig.cmake")

rm -rf "$out"
mkdir -p "$out"

echo "== Windows ZIP"
cpack --config "$windows/CPackConfig.cmake" -G ZIP -B "$out/zip" >"$out/zip.log" 2>&1 ||
  fail "cpack could not make the ZIP: $(cat "$out/zip.log")"
zip=$(ls "$out"/zip/*.zip)
top=lyricdeck-$version-win64
unzip -Z1 "$zip" | grep -v '/$' | sort >"$out/zip.files"
printf "$top/%s\n" "${exes[@]}" README.txt $demo | sort >"$out/zip.expected"
diff "$out/zip.expected" "$out/zip.files" >&2 ||
  note_failure "the ZIP does not hold exactly $top/ with the programs, README.txt and the demo (diff: expected, got)"
for exe in "${exes[@]}"; do
  unzip -p "$zip" "$top/$exe" | cmp -s - "$windows/$exe" || note_failure "$exe in the ZIP is not the cross-built one"
done
for f in $demo; do
  unzip -p "$zip" "$top/$f" | cmp -s - "$native/demo/$f" || note_failure "demo/$f differs in the ZIP"
done
unzip -p "$zip" "$top/README.txt" >"$out/README.txt"
if grep -n '@[A-Z_]*@' "$out/README.txt" >&2; then note_failure "README.txt has an unfilled placeholder"; fi
grep -q "lyricdeck $version" "$out/README.txt" || note_failure "README.txt does not name version $version"
[ "$(grep -c $'\r$' "$out/README.txt")" -eq "$(wc -l <"$out/README.txt")" ] || note_failure "README.txt has lines without CR LF"

echo "== Linux .deb"
cpack --config "$native/CPackConfig.cmake" -G DEB -B "$out/deb" >"$out/deb.log" 2>&1 ||
  fail "cpack could not make the .deb: $(cat "$out/deb.log")"
deb=$(ls "$out"/deb/*.deb)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$out/deb.files"
{ printf './usr/bin/%s\n' "${programs[@]}"
  printf './usr/share/lyricdeck/demo/%s\n' $demo
  printf './usr/share/man/man1/%s.1.gz\n' "${programs[@]}"
  printf './usr/share/doc/lyricdeck/%s\n' copyright changelog.gz
  echo ./usr/share/applications/lyricdeck.desktop
  echo ./usr/share/icons/hicolor/scalable/apps/lyricdeck.svg
} | sort >"$out/deb.expected"
diff "$out/deb.expected" "$out/deb.files" >&2 ||
  note_failure "the .deb does not hold exactly the programs, the demo and the documentation (diff: expected, got)"

[ "$(dpkg-deb -f "$deb" Package)" = lyricdeck ] || note_failure "package name is not lyricdeck"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || note_failure "wrong architecture"
# One package name per line; "a | b" gives both.
names() { tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sed '/^$/d' | sort -u; }
depends=$(dpkg-deb -f "$deb" Depends | names)
recommends=$(dpkg-deb -f "$deb" Recommends | names)

# Every library that the programs link directly must come from a declared package, and the
# programs must be stripped.
arch=$(dpkg --print-architecture)
root=$out/deb/root
dpkg-deb -x "$deb" "$root"
for exe in "${programs[@]}"; do
  bin=$root/usr/bin/$exe
  [ "$(head -c 4 "$bin" | od -An -c | tr -d ' ')" = '177ELF' ] || { note_failure "$exe in the .deb is not an ELF program"; continue; }
  readelf -S "$bin" | grep -qE '\.(symtab|debug_info)' && note_failure "$exe in the .deb is not stripped"
  for lib in $(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/$lib" 2>/dev/null | grep "^[^ :]*:$arch: " | head -n 1 | cut -d: -f1 || true)
    if [ -z "$owner" ]; then
      note_failure "$exe needs $lib, which no installed package provides"
    elif ! grep -qx "$owner" <<<"$depends"; then
      note_failure "$exe needs $lib from $owner, which Depends does not name"
    fi
  done
done

# The GStreamer elements that every extension lyricdeck-list lists needs (MP3, FLAC, Ogg Vorbis
# and Opus, AAC in M4A and raw, WAV, WMA in ASF) must come from a package that Depends or
# Recommends names; for AAC either decoder will do.
plugin_owner() {
  local file
  file=$(gst-inspect-1.0 "$1" 2>/dev/null | sed -n 's/^ *Filename *//p')
  [ -n "$file" ] || return 1
  dpkg -S "*/gstreamer-1.0/$(basename "$file")" 2>/dev/null | head -n 1 | cut -d: -f1
}
declared=$(printf '%s\n%s\n' "$depends" "$recommends")
for need in mpegaudioparse mpg123audiodec id3demux flacparse flacdec oggdemux vorbisdec opusdec qtdemux aacparse \
  "avdec_aac faad" wavparse asfdemux avdec_wmav2; do
  found=""
  for element in $need; do
    owner=$(plugin_owner "$element") || continue
    found=$owner
    grep -qx "$owner" <<<"$declared" || note_failure "$element comes from $owner, which neither Depends nor Recommends names"
  done
  [ -n "$found" ] || note_failure "none of '$need' is installed here, so its package cannot be checked (scripts/setup installs them)"
done

# Manual pages that man reads without a warning, and a changelog in Debian's format.
for page in "${programs[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || note_failure "man warns about $page(1): $warnings"
done
gzip -dc "$root/usr/share/doc/lyricdeck/changelog.gz" | head -n 1 | grep -qE "^lyricdeck \($version\) [a-z]+; urgency=" ||
  note_failure "changelog.gz does not start with a Debian changelog entry for $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$root/usr/share/doc/lyricdeck/copyright" ||
  note_failure "copyright is not in the machine-readable format"

# The desktop entry: valid, a terminal program of the package with the player's categories, and
# an icon that is well-formed SVG where the hicolor theme looks for it.
desktop=$root/usr/share/applications/lyricdeck.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }
if [ -f "$desktop" ]; then
  validation=$(desktop-file-validate "$desktop" 2>&1) || note_failure "desktop-file-validate rejects lyricdeck.desktop: $validation"
  grep -E '(error|warning):' <<<"$validation" >&2 && note_failure "desktop-file-validate warns about lyricdeck.desktop"
  [ -x "$root/usr/bin/$(entry Exec | cut -d' ' -f1)" ] || note_failure "Exec=$(entry Exec) names no program of the package"
  [ "$(entry Terminal)" = true ] || note_failure "lyricdeck.desktop says Terminal=$(entry Terminal), not true"
  [ "$(entry Categories)" = 'AudioVideo;Audio;Player;' ] || note_failure "lyricdeck.desktop has Categories=$(entry Categories)"
  icon=$root/usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg
  xmllint --noout "$icon" 2>&1 || note_failure "Icon=$(entry Icon) has no well-formed SVG at ${icon#"$root"}"
  [ "$(xmllint --xpath 'local-name(/*)' "$icon" 2>/dev/null)" = svg ] || note_failure "${icon#"$root"} is not an SVG picture"
fi

echo "== lintian"
# Errors fail the check; warnings and notes are shown for whoever reads the log.
status=0
lintian --info --fail-on error "$deb" >"$out/lintian.raw" 2>&1 || status=$?
grep -v 'running with root privileges' "$out/lintian.raw" >"$out/lintian.log" || true
cat "$out/lintian.log"
if [ "$status" -ne 0 ] || grep -q '^E:' "$out/lintian.log"; then note_failure "lintian reports errors (status $status)"; fi

end_with_failures
echo "ZIP: $(wc -l <"$out/zip.files") files in $top/; .deb: $(wc -l <"$out/deb.files") files, lintian: $(grep -c '^W:' "$out/lintian.log" || true) warnings"
