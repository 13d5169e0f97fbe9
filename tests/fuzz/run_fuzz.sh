#!/usr/bin/env bash
# Runs one fuzz target for a bounded time:
#   run_fuzz.sh [--fresh] BINARY SEEDS WORKDIR SECONDS [libFuzzer options]
# New inputs go to WORKDIR/corpus (the seeds stay untouched; --fresh empties it first), a
# crashing input to WORKDIR/. Exits non-zero when the target crashed or a property failed.
set -euo pipefail
fresh=0
if [ "${1:-}" = --fresh ]; then
  fresh=1
  shift
fi
binary=$1 seeds=$2 work=$3 seconds=$4
shift 4
[ "$fresh" = 0 ] || rm -rf "$work/corpus"
mkdir -p "$work/corpus"
# A failure exits 1, not libFuzzer's 77, which the project's tests use for a skip. An input
# that takes 25 s counts as a hang (a media open waits at most 5 s for its preroll).
exec "$binary" -max_total_time="$seconds" -timeout=25 -error_exitcode=1 -timeout_exitcode=1 \
  -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds"
