#include "track_switch.h"

#include <cstdint>

#include "playback/key_state.h"
#include "playback/media_commands.h"
#include "playback/state.h"

namespace {

// Abandons the current song for the entry that `move` picks.
void switch_track(void (Song_List::*move)(int)) {
    std::string alias;
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        S.clear();
    }
    {
        // Flags, move and the alias to close in one hold: the playlist loop cannot start the
        // next song between them, so the close always hits the song that was switched away.
        std::lock_guard<std::mutex> lock(state_mutex);
        Rebuild = true;
        display_stop_tag = true;
        (T.*move)(1);
        alias = now_music_name;
    }
    close_alias(alias);
    Sleep(1000);
}

}  // namespace

void Song_List::add(int x) {
    const std::uint64_t n = vec.size();
    if (n == 0) return;
    const std::uint64_t step = static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) % n;
    pos = static_cast<int>((n + static_cast<std::uint64_t>(static_cast<std::int64_t>(pos)) + step) % n);
}

void Song_List::del(int x) {
    const std::uint64_t n = vec.size();
    if (n == 0) return;
    const std::uint64_t step = static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) % n;
    pos = static_cast<int>((n + static_cast<std::uint64_t>(static_cast<std::int64_t>(pos)) - step) % n);
}

void track_switch_cycle() {
    Sleep(10);
    if (K.ctrl() && K.right()) {
        switch_track(&Song_List::add);
    }
    if (K.ctrl() && K.left()) {
        switch_track(&Song_List::del);
    }
}

void turn_nxt_music() {
    for (;;) {
        track_switch_cycle();
    }
}
