#!/usr/bin/env bash
# The log under the user's state folder: a song that cannot be decoded is there with
# GStreamer's own words for what is missing, and so is how the run ended; a log that cannot be
# written changes nothing on the screen.
# Usage: tmux_log.sh PATH_TO_LYRICDECK
set -euo pipefail
player=$(readlink -f "${1:?path to lyricdeck}")
# shellcheck source=../support/lib.sh
source "$(dirname "$0")/../support/lib.sh"
# shellcheck source=../support/tmux.sh
source "$(dirname "$0")/../support/tmux.sh"
plain_terminal
require_tools gst-launch-1.0 gst-inspect-1.0
for element in avenc_aac mp4mux; do
  gst-inspect-1.0 --exists "$element" || { echo "SKIP: no GStreamer $element to make an .m4a (gstreamer1.0-libav)"; exit 77; }
done

# An AAC song in an MP4 file, and every AAC decoder hidden from GStreamer's choice.
gst-launch-1.0 -q audiotestsrc num-buffers=40 ! audioconvert ! avenc_aac ! mp4mux ! filesink location="$work/aac.m4a"
no_aac_decoder=GST_PLUGIN_FEATURE_RANK=avdec_aac:NONE,avdec_aac_fixed:NONE,avdec_aac_latm:NONE,faad:NONE,fdkaacdec:NONE
printf '[00:00.10]never shown\n' >"$work/aac.lrc"
write_playlist aac.lrc aac.m4a
log=$work/state/lyricdeck/lyricdeck.log

start_pane player "XDG_STATE_HOME='$work/state' $no_aac_decoder exec '$player'"
message_shown() { [[ $(history player) == *'无法打开文件！'* ]]; }
wait_until 10000 message_shown || fail "no failure message; the pane shows: $(history player | tail -n 4)"
# The message shows after the open has failed, so its line is in the log already.
grep -q '^[-0-9: .]*lyricdeck .* starts$' "$log" || note_failure "no start line with the version in the log"
grep -q 'open ".*aac.m4a": cannot be decoded: .*MPEG-4 AAC' "$log" ||
  note_failure "the log does not name the missing AAC decoder"
grep -q 'audio output: ' "$log" || note_failure "the log does not name the audio output"
tm send-keys -t player C-c
ended() { grep -q 'ends: signal SIGINT' "$log"; }
wait_until 5000 ended || note_failure "the log does not say that Ctrl+C ended the run"
if ((failures > 0)); then
  echo "--- the log:" >&2
  cat "$log" >&2
fi

# The same song played twice, once with a log and once with its folder under a plain file:
# both panes show the same, and nothing is written.
printf '[00:00.10]one line\n' >"$work/song.lrc"
write_wav "$work/song.wav" 30000
write_playlist song.lrc song.wav
: >"$work/not_a_folder"
start_pane logged "XDG_STATE_HOME='$work/state2' exec '$player'"
start_pane unlogged "XDG_STATE_HOME='$work/not_a_folder' exec '$player'"
for pane in logged unlogged; do wait_picture "$pane" "$(rows '' '   one line' '' '')" 10000; done
[[ $(history logged) == "$(history unlogged)" ]] ||
  note_failure "the screens differ: with a log: $(history logged); without: $(history unlogged)"
[ -s "$work/state2/lyricdeck/lyricdeck.log" ] || note_failure "the player with a log folder wrote no log"
[ ! -s "$work/not_a_folder" ] || note_failure "something was written into the file that stood for the folder"
end_with_failures
echo "PASS"
