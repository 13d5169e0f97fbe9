#include "startup.h"

#include <iostream>
#include <locale>
#include <stdexcept>

#include "console/console_setup.h"
#include "console/window_watchers.h"
#include "display/screen.h"
#include "lyricdeck_version.h"
#include "platform/seam.h"
#include "playback/player_requests.h"
#include "playback/playlist_install.h"
#include "playback/track_switch.h"
#include "state/shared_state.h"

namespace {

// The user's locale, where the system has it; the classic one otherwise, so that a locale
// named in the environment but not installed never stops the player.
void use_default_locale() {
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
        std::locale::global(std::locale::classic());
    }
    std::wcout.imbue(std::locale());
}

}  // namespace

int run_player(const ThreadStarter& start_thread) {
    log_line("lyricdeck " LYRICDECK_VERSION " starts");
    SetWindowTransparency(100);
    setConsoleSize(windowH, windowW);
    SetConsoleOutputCP(65001);
    Hide_cursor();
    start_thread(updateConsoleBorder);
    start_thread(updateWindowonTop);
    start_thread(turn_nxt_music);
    start_desktop_controls(ask_player);
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        S.clear();
    }
    use_default_locale();
    load_playlist(T, "list3");
    T.Play();
    Sleep(100000000);
    return 0;
}
