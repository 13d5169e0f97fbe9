// The desktop as tests script it: it records what the player publishes and sends requests as
// MPRIS or a media key would.
#include <mutex>
#include <new>

#include "fake.h"

namespace fake {

namespace {
std::mutex m;
PlayerRequestSink sink = nullptr;
std::vector<NowPlaying> seen;
}  // namespace

Desktop desktop;

void Desktop::reset() {
    std::lock_guard<std::mutex> lock(m);
    sink = nullptr;
    seen.clear();
}

bool Desktop::started() const {
    std::lock_guard<std::mutex> lock(m);
    return sink != nullptr;
}

void Desktop::request(PlayerRequest request, long long position_ms) const {
    PlayerRequestSink to;
    {
        std::lock_guard<std::mutex> lock(m);
        to = sink;
    }
    if (to != nullptr) to(request, position_ms);
}

std::vector<NowPlaying> Desktop::published() const {
    std::lock_guard<std::mutex> lock(m);
    return seen;
}

void Desktop::start(PlayerRequestSink to) {
    std::lock_guard<std::mutex> lock(m);
    sink = to;
}

std::string Desktop::lyrics_of(const NowPlaying& now, std::size_t max_bytes) {
    return now.details == nullptr ? std::string() : now.details->lyrics_text(max_bytes);
}

void Desktop::publish(const NowPlaying& now) {
    std::lock_guard<std::mutex> lock(m);
    seen.push_back(now);
}

}  // namespace fake

void start_desktop_controls(PlayerRequestSink sink) { fake::desktop.start(sink); }

void publish_now_playing(const NowPlaying& now) noexcept {
    try {
        fake::desktop.publish(now);
    } catch (const std::bad_alloc&) {
        // As on the real desktops: news that does not fit is not told.
    }
}
