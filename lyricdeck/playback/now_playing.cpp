#include "playback/now_playing.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "files/lrc_text.h"
#include "files/song_facts.h"
#include "media/media_commands.h"
#include "platform/seam.h"
#include "state/thread_owned_state.h"

namespace {

// A listed song's lyrics, read where they lie: an entry of T.vec is filled before the list is
// installed and never written again, so the desktop's thread reads it without state_mutex.
class ListedSong final : public SongDetails {
public:
    ListedSong(const std::vector<linelrc>& lines, std::string media_path)
        : lines_(lines), media_path_(std::move(media_path)) {}

    SongTags tags() const noexcept override {
        try {
            const SongFacts facts = song_facts(media_path_, media_path_);
            SongTags tags;
            tags.title = facts.title.text;
            tags.album = facts.album.text;
            tags.track = facts.track;
            // Several artists come joined as taggers show them; the desktop takes a list.
            std::string_view artists = facts.artist.text;
            while (!artists.empty()) {
                const std::size_t end = artists.find("; ");
                tags.artists.emplace_back(artists.substr(0, end));
                artists.remove_prefix(end == std::string_view::npos ? artists.size() : end + 2);
            }
            return tags;
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    std::string lyrics_text(std::size_t max_bytes) const noexcept override {
        try {
            return lrc_text(lines_, max_bytes);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

private:
    const std::vector<linelrc>& lines_;
    const std::string media_path_;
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
        told.details = std::make_shared<const ListedSong>(lines, media_path);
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
