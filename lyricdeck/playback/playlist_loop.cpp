// The playlist loop: one song after another, without end.
#include "display/lyric_display.h"
#include "display/screen.h"
#include "media/media_commands.h"
#include "platform/seam.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

namespace {

// After a refused open or play: long enough to read the message before the screen is cleared,
// and a list of files that all fail no longer spins a core.
constexpr DWORD failed_song_hold_ms = 1000;

}  // namespace

void MP3_with_LRC::play() {
    if (!m.play()) {
        Sleep(failed_song_hold_ms);
        return;
    }
    now_lrc = l;
    now_lrc.now = 0;
    length_of_music = get_length(m);
}

void Song_List::Play() {
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        pos = 5;
        if (vec.empty()) {
            return;
        }
        // Playback starts with the sixth entry; a shorter list wraps like every other move.
        pos = static_cast<int>(5 % vec.size());
    }
    for (;;) {
        int current;
        {
            std::lock_guard<std::mutex> lock(state_mutex);
            S.clear();
            current = pos;
        }
        vec[current].play();
        Display();
        if (display_stop_tag) {
            display_stop_tag = false;
            pauseMP3();
        }
        while (!is_finished()) {
            Sleep(50);
        }
        pauseMP3();
        // Closed, not only paused: an endless player would otherwise keep one open device per
        // song played. The alias is never used again.
        stopMP3();
        {
            std::lock_guard<std::mutex> lock(state_mutex);
            S.clear();
            if (!Rebuild) {
                pos = static_cast<int>((pos + 1) % static_cast<long long>(vec.size()));
            }
            Rebuild = false;
            display_stop_tag = false;
        }
    }
}
