#include "track_switch.h"

#include "display/screen.h"
#include "media/media_commands.h"
#include "platform/seam.h"
#include "playback/player_requests.h"
#include "state/key_state.h"
#include "state/shared_state.h"

namespace {

// Abandons the current song for the entry that `move` picks.
void switch_song(void (Song_List::*move)(int)) {
    std::string alias;
    // Two holds, not one: each hold is one redraw or one update. A line the display loop draws
    // in between is gone again when the playlist loop clears the screen for the next song.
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
}

}  // namespace

void carry_out_switches() {
    for (const PlayerAsk& ask : take_switch_requests()) {
        log_made([&] { return "switch: " + described(ask); });
        switch_song(ask.request == PlayerRequest::next ? &Song_List::add : &Song_List::del);
    }
}

void track_switch_cycle() {
    Sleep(10);
    carry_out_switches();
    // A held chord acts again only after the rest: about once a second.
    if (K.ctrl() && K.right()) {
        ask_player(PlayerRequest::next, 0, "Ctrl+Right");
        carry_out_switches();
        Sleep(1000);
    }
    if (K.ctrl() && K.left()) {
        ask_player(PlayerRequest::previous, 0, "Ctrl+Left");
        carry_out_switches();
        Sleep(1000);
    }
}

void turn_nxt_music() {
    for (;;) {
        track_switch_cycle();
    }
}
