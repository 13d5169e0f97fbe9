# Sourced by the Wine checks: a throw-away Wine set-up under the folder given as $1.
run_dir=$1
export HOME="$run_dir/home"
export WINEPREFIX="$run_dir/prefix"
# Wine leaves its server folder in TMPDIR: keep it in the run folder, which cleanup removes.
export TMPDIR="$run_dir/tmp"
export WINEDEBUG=-all
# No Mono or Gecko installers and no menu entries: none of them is needed by a console program.
# No PulseAudio driver either: sound goes to ALSA's null device on every machine alike.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winepulse.drv="
export LANG=C.UTF-8
unset LC_ALL DISPLAY WAYLAND_DISPLAY

command -v wine >/dev/null || { echo "SKIP: wine is not installed (scripts/setup installs it)"; exit 77; }

# The program under test ($1, a path) and an empty work folder $run_dir/$2, as $exe and $work.
start_check() {
  exe=$1
  [ -f "$exe" ] || { echo "no $exe: build the Windows programs first" >&2; exit 1; }
  work=$run_dir/$2
  rm -rf "$work"
  mkdir -p "$work"
}

# Prints a failure and remembers it; the check goes on so that one run shows every fault.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Each media command in the +mci trace $1 as the program sent it, in order, marked "+" when a
# device took it (its verb line follows) and "-" otherwise.
mci_commands() {
  awk '
    function flush() { if (cmd != "") print (taken ? "+ " : "- ") cmd; cmd = ""; taken = 0 }
    /trace:mci:mciSendStringW \(L"/ {
      flush()
      s = $0; sub(/.*mciSendStringW \(L"/, "", s); sub(/", [0-9A-Fa-f]+, [0-9]+, [0-9A-Fa-f]+\)$/, "", s)
      gsub(/\\"/, "\"", s); cmd = s; next
    }
    /trace:mci:mciSendStringW verb=/ { taken = 1 }
    END { flush() }' "$1" |
    # Wine opens an unknown alias by itself ("open ALIAS wait"): not a command of the program.
    grep -v -E '^[-+] open [^ "]+ wait$' || true
}
