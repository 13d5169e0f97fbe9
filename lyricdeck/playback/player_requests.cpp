#include "playback/player_requests.h"

#include <mutex>

namespace {

std::mutex requests_mutex;
std::vector<PlayerAsk> queued;

bool is_switch(PlayerRequest request) {
    return request == PlayerRequest::next || request == PlayerRequest::previous;
}

std::vector<PlayerAsk> take(bool switches) {
    std::vector<PlayerAsk> taken;
    std::lock_guard<std::mutex> lock(requests_mutex);
    if (queued.empty()) return taken;
    std::vector<PlayerAsk> kept;
    for (const PlayerAsk& ask : queued) (is_switch(ask.request) == switches ? taken : kept).push_back(ask);
    queued.swap(kept);
    return taken;
}

}  // namespace

void ask_player(PlayerRequest request, long long position_ms) { ask_player(request, position_ms, "the desktop"); }

void ask_player(PlayerRequest request, long long position_ms, const char* source) {
    std::lock_guard<std::mutex> lock(requests_mutex);
    queued.push_back({request, position_ms, source});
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

std::vector<PlayerAsk> take_switch_requests() { return take(true); }

std::vector<PlayerAsk> take_transport_requests() { return take(false); }

void forget_player_requests() {
    std::lock_guard<std::mutex> lock(requests_mutex);
    queued.clear();
}
