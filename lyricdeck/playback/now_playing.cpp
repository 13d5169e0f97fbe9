#include "playback/now_playing.h"

#include "files/lrc_text.h"
#include "media/media_commands.h"
#include "platform/seam.h"
#include "state/thread_owned_state.h"

namespace {

// The last news sent; main thread only.
NowPlaying told;

}  // namespace

void tell_desktop_song_started(const std::string& media_path) {
    told.listed = true;
    told.paused = false;
    ++told.song;
    told.alias = current_alias();
    told.media_path = media_path;
    told.length_ms = length_of_music;
    told.lyrics = lrc_text(now_lrc.s);
    told.seeked = false;
    told.position_ms = 0;
    publish_now_playing(told);
}

void tell_desktop_paused(bool paused) {
    told.paused = paused;
    told.seeked = false;
    publish_now_playing(told);
}

void tell_desktop_jumped(long long position_ms) {
    told.seeked = true;
    told.position_ms = position_ms;
    publish_now_playing(told);
    told.seeked = false;
}
