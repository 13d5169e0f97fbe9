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

void ask_player(PlayerRequest request, long long position_ms) {
    std::lock_guard<std::mutex> lock(requests_mutex);
    queued.push_back({request, position_ms});
}

std::vector<PlayerAsk> take_switch_requests() { return take(true); }

std::vector<PlayerAsk> take_transport_requests() { return take(false); }

void forget_player_requests() {
    std::lock_guard<std::mutex> lock(requests_mutex);
    queued.clear();
}
