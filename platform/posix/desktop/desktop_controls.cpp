// The seam's desktop functions on Linux: the song now playing is kept here for MPRIS, whose
// requests go to the player's sink.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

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

void publish_now_playing(const NowPlaying& now) {
    bool new_song;
    {
        std::lock_guard<std::mutex> lock(song_mutex);
        new_song = now.song != song.number;
        song.listed = now.listed;
        song.paused = now.paused;
        song.number = now.song;
        song.media_path = now.media_path;
        song.length_ms = now.length_ms;
        if (new_song) song.lyrics = now.lyrics;
        alias = now.alias;
    }
    mpris::changed(new_song, now.seeked, now.position_ms);
}

namespace player_view {

Song now() {
    std::lock_guard<std::mutex> lock(song_mutex);
    return song;
}

long long position_ms() {
    std::string device;
    {
        std::lock_guard<std::mutex> lock(song_mutex);
        if (!song.listed) return -1;
        device = alias;
    }
    char reply[128] = {};
    if (mciSendStringA(("status " + device + " position").c_str(), reply, sizeof reply, nullptr) != 0) return -1;
    return std::strtoll(reply, nullptr, 10);
}

void next() { ask(PlayerRequest::next); }
void previous() { ask(PlayerRequest::previous); }
void pause() { ask(PlayerRequest::pause); }
void play() { ask(PlayerRequest::resume); }
void play_pause() { ask(PlayerRequest::toggle_pause); }
void go_to(long long ms) { ask(PlayerRequest::go_to, ms); }

}  // namespace player_view
