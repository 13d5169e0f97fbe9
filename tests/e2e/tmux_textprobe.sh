#!/usr/bin/env bash
# textprobe in a 45 x 4 terminal: a UTF-8 file in many scripts comes out whole, then "End";
# with standard output redirected, the text goes to the file and "End" still to the terminal.
# Usage: tmux_textprobe.sh PATH_TO_TEXTPROBE
set -euo pipefail
probe=$(readlink -f "${1:?path to textprobe}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal

# Every line fits in 45 columns (wide characters count twice), so the pane shows it unwrapped.
cat >"$work/Moonfall.lrc" <<'LRC'
[ti:Moonfall]
[00:00.50]Moonfall — a song in many tongues
[00:03.00]月亮落在安静的河上
[00:05.50]月が静かに川へ落ちる
[00:08.00]달이 조용히 강물에 내려요
[00:10.50]Луна тихо падает в реку
[00:13.00]Η σελήνη πέφτει στο ποτάμι
[00:15.50]Ánh trăng rơi xuống dòng sông
[00:18.00]Ay nehre düşüyor, çok sessiz
LRC
lyrics=$(cat "$work/Moonfall.lrc")

# name | redirection of standard output | what the pane shows
cases=(
  "terminal||${lyrics}"$'\n'"End"
  "redirected|>out.txt|End"
)

for entry in "${cases[@]}"; do
  name=${entry%%|*}
  rest=${entry#*|}
  redirect=${rest%%|*}
  pane_text=${rest#*|}
  rm -f "$work"/{rc,out.txt}
  start_pane "$name" "'$probe' $redirect; echo \$? >rc; exec sleep 60"
  wait_until 5000 test -s "$work/rc" || fail "$name: textprobe did not end"
  [[ $(cat "$work/rc") == 0 ]] || fail "$name: exit status $(cat "$work/rc")"
  # The pane may draw the last output a moment after the process wrote it.
  pane_shows() { [[ $(history "$name") == "$pane_text" ]]; }
  if ! wait_until 3000 pane_shows; then
    shown=$(history "$name")
    printf 'expected in the pane:\n%s\n---\nshown:\n%s\n---\n' "$pane_text" "$shown"
    fail "$name: wrong text in the pane"
  fi
  # The file gets the lyrics byte for byte, and nothing of what went to the terminal.
  if [[ -n $redirect ]]; then
    cmp "$work/out.txt" "$work/Moonfall.lrc" || fail "$name: out.txt differs from Moonfall.lrc"
  fi
  tm kill-session -t "$name"
  echo "ok: $name"
done
echo "PASS"
