#include "playback/now_playing.h"

#include <memory>
#include <new>

#include "files/lrc_text.h"
#include "media/media_commands.h"
#include "platform/seam.h"
#include "state/thread_owned_state.h"

namespace {

// A listed song's lyrics, read where they lie: an entry of T.vec is filled before the list is
// installed and never written again, so the desktop's thread reads it without state_mutex.
class ListedSong final : public SongDetails {
public:
    explicit ListedSong(const std::vector<linelrc>& lines) : lines_(lines) {}

    std::string lyrics_text(std::size_t max_bytes) const noexcept override {
        try {
            return lrc_text(lines_, max_bytes);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

private:
    const std::vector<linelrc>& lines_;
};

// The last news sent; main thread only.
NowPlaying told;

}  // namespace

void tell_desktop_song_started(const std::string& media_path, const std::vector<linelrc>& lines) {
    told.listed = true;
    told.paused = false;
    ++told.song;
    told.length_ms = length_of_music;
    told.seeked = false;
    told.position_ms = 0;
    told.details.reset();
    // Each piece that does not fit is left out of this song's news; the song plays all the same.
    try {
        told.details = std::make_shared<const ListedSong>(lines);
    } catch (const std::bad_alloc&) {
    }
    try {
        told.media_path = media_path;
    } catch (const std::bad_alloc&) {
        told.media_path.clear();
    }
    try {
        told.alias = current_alias();
    } catch (const std::bad_alloc&) {
        told.alias.clear();
    }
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
