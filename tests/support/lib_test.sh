#!/usr/bin/env bash
# The shell test library itself, through small scripts that source it: a wait that times out
# fails the script, limits are milliseconds, noted failures still end it with status 1, a skip
# is status 77, and whatever the script registered is undone at exit, last first.
set -euo pipefail
support=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$support/lib.sh"

# Runs the bash script text $2 (after `set -euo pipefail` and lib.sh) as case $1; leaves its
# exit status in $status and its output in $work/$1.out and $work/$1.err.
run_case() {
  status=0
  bash -c "set -euo pipefail; source '$support/lib.sh'; $2" >"$work/$1.out" 2>"$work/$1.err" || status=$?
}

# Fails unless case $1 ended with status $2, printed the lines $3 (a pattern each, to standard
# error) and not $4 (to standard output).
expect() {
  local name=$1 want=$2 err_pattern=$3 not_out=${4:-}
  [ "$status" -eq "$want" ] ||
    fail "$name: status $status, expected $want; it printed: $(cat "$work/$name.out" "$work/$name.err")"
  grep -qE -- "$err_pattern" "$work/$name.err" ||
    fail "$name: no line matching '$err_pattern' on standard error: $(cat "$work/$name.err")"
  if [ -n "$not_out" ] && grep -qF -- "$not_out" "$work/$name.out"; then
    fail "$name: the script went on after it should have ended: $(cat "$work/$name.out")"
  fi
  echo "ok: $name"
}

# A wait that runs out fails the script, and only after its limit in milliseconds.
start=$(now_ms)
run_case timeout 'wait_until 400 false || fail "gave up waiting"; echo went on'
took=$(($(now_ms) - start))
expect timeout 1 '^FAIL: gave up waiting$' 'went on'
((took >= 400 && took < 3000)) || fail "timeout: a 400 ms wait ended after $took ms"

# A wait whose condition comes true in time succeeds at once, not at its limit.
start=$(now_ms)
run_case in_time '(sleep 0.2; touch "$work/ready") & wait_until 10000 test -e "$work/ready"; echo waited'
took=$(($(now_ms) - start))
[ "$status" -eq 0 ] && grep -qx waited "$work/in_time.out" || fail "in_time: status $status: $(cat "$work/in_time.err")"
((took < 3000)) || fail "in_time: a condition true after 200 ms was seen after $took ms"
echo "ok: in_time"

# A limit that looks like seconds is refused instead of timing out at once.
run_case seconds 'wait_until 10 true; echo went on'
expect seconds 1 '^FAIL: .*milliseconds' 'went on'

# fail ends the script at once, also inside a condition, where set -e does not act.
run_case fail 'check() { fail "first"; echo went on; }; check || true; echo went on'
expect fail 1 '^FAIL: first$' 'went on'

# Noted failures let the script go on to show every fault, then end it with status 1.
run_case noted 'note_failure "one"; note_failure "two"; echo both noted
  finish() { end_with_failures; echo went on; }; finish || true; echo went on'
expect noted 1 '^FAIL: two$' 'went on'
grep -qx '^FAIL: one$' "$work/noted.err" && grep -qx 'both noted' "$work/noted.out" ||
  fail "noted: the first failure or the output between them is missing: $(cat "$work/noted.out" "$work/noted.err")"
run_case none_noted 'end_with_failures; echo passed'
[ "$status" -eq 0 ] && grep -qx passed "$work/none_noted.out" || fail "none_noted: status $status: $(cat "$work/none_noted.err")"
echo "ok: none_noted"

# A missing tool skips.
run_case skip 'require_tools bash lyricdeck-no-such-tool; echo went on'
[ "$status" -eq 77 ] && grep -q '^SKIP: lyricdeck-no-such-tool' "$work/skip.out" && ! grep -q 'went on' "$work/skip.out" ||
  fail "skip: status $status, output: $(cat "$work/skip.out" "$work/skip.err")"
echo "ok: skip"

# At exit, also after a failure: steps run last registered first, processes are stopped (one
# that ignores TERM is killed), and the work folder is gone.
start=$(now_ms)
run_case clean_up '
  echo "$work" >"'"$work"'/child_work"
  at_exit eval "echo first >>'"$work"'/order"
  at_exit eval "echo second >>'"$work"'/order"
  sleep 20 & stop_at_exit $!; echo $! >"'"$work"'/pids"
  bash -c "trap \"\" TERM; exec sleep 20" & stop_at_exit $!; echo $! >>"'"$work"'/pids"
  # Once it is sleep, it ignores TERM.
  wait_until 3000 grep -qx sleep /proc/$!/comm
  fail "on purpose"'
took=$(($(now_ms) - start))
expect clean_up 1 '^FAIL: on purpose$'
((took < 10000)) || fail "clean_up: the script took $took ms to end: the process that ignores TERM was not killed"
[ "$(tr '\n' ' ' <"$work/order")" = "second first " ] || fail "clean_up: steps ran in the order: $(cat "$work/order")"
while read -r pid; do
  ! running "$pid" || fail "clean_up: process $pid still runs after the script ended"
done <"$work/pids"
child_work=$(cat "$work/child_work")
[[ $child_work == "${TMPDIR:-/tmp}"/* && ! -e $child_work ]] || fail "clean_up: the work folder $child_work is left"
echo "ok: clean_up: order, processes, work folder"
echo "PASS"
