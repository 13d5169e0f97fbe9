#include "lyric_display.h"

#include <algorithm>
#include <climits>
#include <new>

#include "display/screen.h"
#include "media/media_commands.h"
#include "platform/seam.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

// The one member of LRC defined apart from the others (files/lyrics.cpp): it draws, and the
// records' reader sits below the screen.
void LRC::print_back(bool fg) {
    if (!fg || now < 0 || now >= static_cast<int>(s.size())) {
        return;
    }
    // A line whose copy does not fit in memory is passed by, not drawn; the song goes on.
    try {
        S.print(s[now].word);
    } catch (const std::bad_alloc&) {
    }
    ++now;
}

bool is_finished() {
    // Quoted here and bare in getCurrentPlayTime: both are the player's fixed command texts
    // (the device takes either), and the Wine trace check holds them byte for byte.
    char reply[128];
    if (send_to_current("status \"%s\" position", reply, sizeof reply) != 0 || Rebuild) {
        return true;
    }
    // Within one millisecond of the end (a length at the lowest value cannot be lowered).
    return length_of_music == LLONG_MIN || getCurrentPlayTime() >= length_of_music - 1;
}

void show_lines_due(long long position) {
    // The lines are in time order, so those already due form the front.
    const auto due = std::partition_point(now_lrc.s.begin(), now_lrc.s.end(),
                                          [position](const linelrc& line) { return line.t.tot < position; });
    const int next = static_cast<int>(due - now_lrc.s.begin());
    std::lock_guard<std::mutex> lock(state_mutex);
    S.tp = 0;
    for (now_lrc.now = std::max(0, next - 3); now_lrc.now < next;) {
        now_lrc.print_back(true);
    }
    S.reprint();
}

bool Display(JumpStep step) {
    now_lrc.now = 0;
    return follow_lyrics(step);
}

bool follow_lyrics(JumpStep step) {
    bool seen_playing = false;
    for (;;) {
        Sleep(4);
        if (display_stop_tag) {
            return seen_playing;
        }
        if (step != nullptr && step()) {
            show_lines_due(getCurrentPlayTime());
        }
        if (now_lrc.back_time() > length_of_music) {
            return seen_playing;
        }
        if (is_finished()) {
            return seen_playing;
        }
        seen_playing = true;
        const long long position = getCurrentPlayTime();
        if (now_lrc.back_time() < position) {
            std::lock_guard<std::mutex> lock(state_mutex);
            now_lrc.print_back(true);
            S.reprint();
        }
        Sleep(46);
    }
}
