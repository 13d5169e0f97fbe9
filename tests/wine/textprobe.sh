#!/usr/bin/env bash
# textprobe.exe under Wine: the lyrics come out byte for byte, and "End" goes to the console,
# not to the redirected standard output.
set -euo pipefail
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
wine_env "$2"
windows_program "$1/textprobe.exe"
mkdir -p "$work/crlf" "$work/lf"

# Many scripts and an emoji, CR LF line ends as a Windows editor saves them.
printf '%s\r\n' \
  '[ti:Moonfall]' \
  '[00:00.50]月光落在安静的河面上' \
  '[00:03.00]静かな夜に月が沈む' \
  '[00:05.50]달빛이 물 위에 내려앉네' \
  '[00:08.00]Луна уходит за реку' \
  '[00:10.50]Το φεγγάρι γέρνει στη θάλασσα' \
  '[00:13.00]القمر ينام فوق النهر' \
  '[00:15.50]Déjà l'"'"'été, naïve façade, señor Ångström' \
  '[00:18.00]Goodnight, moon 🌙' >"$work/crlf/Moonfall.lrc"

# LF line ends, and a last line without one.
printf '[00:01.00]Ночь\n[00:02.00]夜の歌\r\n[00:03.00]fin' >"$work/lf/Moonfall.lrc"
printf '[00:01.00]Ночь\r\n[00:02.00]夜の歌\r\n[00:03.00]fin\r\n' >"$work/lf/expected"

# No terminal anywhere: standard output is a file.
(cd "$work/crlf" && timeout -k 5 30 wine "$exe" </dev/null >out 2>err) || note_failure "textprobe.exe exited with $? (no terminal)"
if ! cmp -s "$work/crlf/Moonfall.lrc" "$work/crlf/out"; then
  note_failure "CR LF lyrics not passed through unchanged"
  cmp "$work/crlf/Moonfall.lrc" "$work/crlf/out" >&2 || true
fi
if grep -q 'End' "$work/crlf/out"; then
  note_failure "\"End\" went to the redirected standard output instead of the console"
fi

(cd "$work/lf" && timeout -k 5 30 wine "$exe" </dev/null >out 2>err) || note_failure "textprobe.exe exited with $? (LF file)"
if ! cmp -s "$work/lf/expected" "$work/lf/out"; then
  note_failure "LF lines did not come out as CR LF text-mode lines"
  od -c "$work/lf/out" >&2
fi

# A terminal, as a person runs it: standard output still redirected, the console ("CON") is the
# terminal. Wine attaches its console to the terminal that standard error is on.
(cd "$work/crlf" && TERM=xterm timeout -k 5 30 \
  script -qefc "wine '$exe' </dev/null >out_tty" /dev/null </dev/null >transcript) ||
  note_failure "textprobe.exe exited with $? (terminal)"
cmp -s "$work/crlf/Moonfall.lrc" "$work/crlf/out_tty" || note_failure "lyrics changed when run from a terminal"
shown=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/crlf/transcript" | tr -d '\r')
if ! grep -qx 'End' <<<"$shown"; then
  note_failure "\"End\" did not appear on the console; the terminal showed:"
  od -c "$work/crlf/transcript" | head -n 20 >&2
fi
if grep -q 'Moonfall' <<<"$shown"; then
  note_failure "the lyrics reached the terminal although standard output was redirected"
fi

end_with_failures
echo "textprobe.exe under Wine: lyrics unchanged, LF became CR LF, \"End\" on the console only"
