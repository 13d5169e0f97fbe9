#include "playback/player_requests.h"

#include <mutex>
#include <new>

namespace {

std::mutex requests_mutex;
std::vector<PlayerAsk> queued;

bool is_switch(PlayerRequest request) {
    return request == PlayerRequest::next || request == PlayerRequest::previous;
}

// The queue changes only once both parts are made: short of memory, the requests wait for the
// next poll.
std::vector<PlayerAsk> take(bool switches) noexcept {
    std::lock_guard<std::mutex> lock(requests_mutex);
    try {
        std::vector<PlayerAsk> taken;
        if (queued.empty()) return taken;
        std::vector<PlayerAsk> kept;
        for (const PlayerAsk& ask : queued) (is_switch(ask.request) == switches ? taken : kept).push_back(ask);
        queued.swap(kept);
        return taken;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

void ask_player(PlayerRequest request, long long position_ms) noexcept {
    ask_player(request, position_ms, "the desktop");
}

void ask_player(PlayerRequest request, long long position_ms, const char* source) noexcept {
    std::lock_guard<std::mutex> lock(requests_mutex);
    try {
        queued.push_back({request, position_ms, source});
    } catch (const std::bad_alloc&) {
        // The request is lost, as a key press the player did not see.
    }
}

std::string described(const PlayerAsk& ask) {
    std::string what;
    switch (ask.request) {
        case PlayerRequest::next:
            what = "next";
            break;
        case PlayerRequest::previous:
            what = "previous";
            break;
        case PlayerRequest::pause:
            what = "pause";
            break;
        case PlayerRequest::resume:
            what = "resume";
            break;
        case PlayerRequest::toggle_pause:
            what = "pause/resume";
            break;
        case PlayerRequest::go_to:
            what = "go to " + std::to_string(ask.position_ms) + " ms";
            break;
    }
    return what + " from " + ask.source;
}

std::vector<PlayerAsk> take_switch_requests() noexcept { return take(true); }

std::vector<PlayerAsk> take_transport_requests() noexcept { return take(false); }

void forget_player_requests() {
    std::lock_guard<std::mutex> lock(requests_mutex);
    queued.clear();
}
