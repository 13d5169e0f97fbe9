// The members of the playlist (Song_List) and of one song (MP3_with_LRC::play): the playlist
// loop, one song after another without end; the moves of the track switch; the install.
#include <cstdint>
#include <new>

#include "display/lyric_display.h"
#include "display/screen.h"
#include "media/media_commands.h"
#include "platform/seam.h"
#include "playback/now_playing.h"
#include "playback/playlist_install.h"
#include "playback/transport.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

namespace {

// After a refused open or play: long enough to read the message before the screen is cleared,
// and a list of files that all fail no longer spins a core.
constexpr DWORD failed_song_hold_ms = 1000;

// A song that was over at the first look (no samples, or ended at once) gets the same hold
// from its start, or a list of such songs would open one after another on a full core. A
// refused song has held already; one switched away from moves on at once.
void hold_song_that_played_nothing(DWORD started, bool seen_playing) {
    if (seen_playing || Rebuild) return;
    const DWORD elapsed = GetTickCount() - started;
    if (elapsed < failed_song_hold_ms) Sleep(failed_song_hold_ms - elapsed);
}

// Waits for the end of the song (true), or for a jump of its position (false), taking the
// pause and go-to requests meanwhile.
bool wait_for_end(bool& seen_playing) {
    while (!is_finished()) {
        seen_playing = true;
        if (carry_out_transport()) return false;
        Sleep(50);
    }
    return true;
}

// `pos` moved `x` entries forward or back within `n` entries, in unsigned 64-bit arithmetic:
// n is added first so going back never goes below zero, and the final mod n also brings a
// start index beyond the list back into it.
int moved(int pos, int x, std::uint64_t n, bool forward) {
    const std::uint64_t step = static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) % n;
    const std::uint64_t from = n + static_cast<std::uint64_t>(static_cast<std::int64_t>(pos));
    return static_cast<int>((forward ? from + step : from - step) % n);
}

}  // namespace

void MP3_with_LRC::play() {
    transport_song_started();
    if (!m.play()) {
        Sleep(failed_song_hold_ms);
        return;
    }
    // The song's own copy of its lyrics: the last song's goes first, and a copy that does not
    // fit in memory leaves the song without lyrics rather than ending the player.
    now_lrc = LRC();
    try {
        now_lrc = l;
    } catch (const std::bad_alloc&) {
        now_lrc = LRC();
    }
    now_lrc.now = 0;
    try {
        length_of_music = get_length(m);
    } catch (const std::bad_alloc&) {
        // No memory for the copy of the record that the query takes: asked without it, the
        // length is the same; only a refusal's message lacks the path.
        length_of_music = get_length(MP3());
    }
    tell_desktop_song_started(m.pos, l.s);
}

void Song_List::read(std::string id) { install_entries(*this, read_playlist(id).entries); }

void Song_List::add(int x) {
    if (!vec.empty()) pos = moved(pos, x, vec.size(), true);
}

void Song_List::del(int x) {
    if (!vec.empty()) pos = moved(pos, x, vec.size(), false);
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
        const DWORD started = GetTickCount();
        vec[current].play();
        bool seen_playing = Display(carry_out_transport);
        for (;;) {
            if (display_stop_tag) {
                display_stop_tag = false;
                pauseMP3();
            }
            if (wait_for_end(seen_playing)) break;
            // Gone back or ahead: the lines follow the new position.
            show_lines_due(getCurrentPlayTime());
            seen_playing = follow_lyrics(carry_out_transport) || seen_playing;
        }
        pauseMP3();
        // Closed, not only paused: an endless player would otherwise keep one open device per
        // song played. The alias is never used again.
        stopMP3();
        hold_song_that_played_nothing(started, seen_playing);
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
