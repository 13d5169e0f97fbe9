#include "playback/transport.h"

#include <algorithm>

#include "media/media_commands.h"
#include "playback/now_playing.h"
#include "platform/seam.h"
#include "playback/player_requests.h"
#include "state/thread_owned_state.h"

namespace {

// Main thread only.
bool paused = false;

void set_paused(bool pause) {
    if (pause == paused) return;
    if (pause) {
        pauseMP3();
    } else {
        resumeMP3();
    }
    paused = pause;
    tell_desktop_paused(paused);
}

}  // namespace

void transport_song_started() { paused = false; }

bool carry_out_transport() {
    bool jumped = false;
    for (const PlayerAsk& ask : take_transport_requests()) {
        log_made([&] { return described(ask); });
        switch (ask.request) {
            case PlayerRequest::pause:
                set_paused(true);
                break;
            case PlayerRequest::resume:
                set_paused(false);
                break;
            case PlayerRequest::toggle_pause:
                set_paused(!paused);
                break;
            case PlayerRequest::go_to: {
                const long long to = std::clamp(ask.position_ms, 0LL, std::max(length_of_music, 0LL));
                if (seekMP3(to, !paused)) {
                    tell_desktop_jumped(to);
                    jumped = true;
                }
                break;
            }
            case PlayerRequest::next:
            case PlayerRequest::previous:
                break;
        }
    }
    return jumped;
}
