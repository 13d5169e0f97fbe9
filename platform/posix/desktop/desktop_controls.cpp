// The seam's desktop functions on Linux: the song now playing is kept here for MPRIS, whose
// requests go to the player's sink.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "mpris.h"
#include "platform/seam.h"
#include "player_view.h"

namespace {

std::atomic<PlayerRequestSink> sink{nullptr};

std::mutex song_mutex;
player_view::Song song;
std::string alias;

void ask(PlayerRequest request, long long position_ms = 0) {
    if (PlayerRequestSink to = sink.load()) to(request, position_ms);
}

}  // namespace

void start_desktop_controls(PlayerRequestSink to) {
    sink.store(to);
    mpris::start();
}

void publish_now_playing(const NowPlaying& now) noexcept {
    bool new_song;
    try {
        // Copied before the lock, swapped in under it: news that does not fit leaves the last.
        player_view::Song told{now.listed, now.paused, now.song, now.media_path, now.length_ms, now.details};
        std::string told_alias = now.alias;
        std::lock_guard<std::mutex> lock(song_mutex);
        new_song = now.song != song.number;
        std::swap(song, told);
        std::swap(alias, told_alias);
    } catch (const std::bad_alloc&) {
        return;
    }
    mpris::changed(new_song, now.seeked, now.position_ms);
}

namespace player_view {

Song now() {
    std::lock_guard<std::mutex> lock(song_mutex);
    return song;
}

long long position_ms() noexcept {
    // On the stack: the player's aliases are short, and a query then never fails for memory.
    char command[96];
    {
        std::lock_guard<std::mutex> lock(song_mutex);
        if (!song.listed) return -1;
        const int size = std::snprintf(command, sizeof command, "status %s position", alias.c_str());
        if (size < 0 || static_cast<std::size_t>(size) >= sizeof command) return -1;
    }
    char reply[128] = {};
    if (mciSendStringA(command, reply, sizeof reply, nullptr) != 0) return -1;
    return std::strtoll(reply, nullptr, 10);
}

std::string lyrics_of(const Song& song, std::size_t max_bytes) noexcept {
    return song.details == nullptr ? std::string() : song.details->lyrics_text(max_bytes);
}

Tags tags_of(const Song& song) noexcept {
    if (song.details == nullptr) return {};
    SongTags tags = song.details->tags();
    return {std::move(tags.title), std::move(tags.artists), std::move(tags.album), tags.track};
}

void next() { ask(PlayerRequest::next); }
void previous() { ask(PlayerRequest::previous); }
void pause() { ask(PlayerRequest::pause); }
void play() { ask(PlayerRequest::resume); }
void play_pause() { ask(PlayerRequest::toggle_pause); }
void go_to(long long ms) { ask(PlayerRequest::go_to, ms); }

}  // namespace player_view
