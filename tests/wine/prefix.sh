#!/usr/bin/env bash
# Creates (setup) or removes (cleanup) the Wine prefix and home that the Wine checks share.
set -euo pipefail
action=$1
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"

# A server left from an interrupted run of the same prefix would hold it open.
stop_server() {
  if [ -d "$WINEPREFIX" ]; then
    stop_wine
    timeout 30 wineserver -w 2>/dev/null || true
  fi
}

case $action in
  setup)
    stop_server
    rm -rf "$run_dir"
    mkdir -p "$HOME" "$TMPDIR"
    # Wine's media device plays into ALSA's default device: make it a null one, so it plays
    # without a sound card.
    printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
    start=$SECONDS
    timeout -k 10 150 wine wineboot --init </dev/null
    timeout 60 wineserver -w
    echo "wineboot took $((SECONDS - start)) s"
    ;;
  cleanup)
    stop_server
    rm -rf "$run_dir"
    ;;
  *)
    echo "usage: prefix.sh setup|cleanup RUN_DIR" >&2
    exit 2
    ;;
esac
