// The desktop's controls on Windows: the media keys (Next Track, Previous Track, Play/Pause,
// and Stop as a pause) as system-wide hotkeys, on a thread of their own with a message loop.
// Nothing is published to the system's media controls yet.
#include <system_error>
#include <thread>

#include "platform/seam.h"

namespace {

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

struct MediaKey {
    int id;
    UINT vk;
    PlayerRequest request;
};

constexpr MediaKey media_keys[] = {
    {1, VK_MEDIA_NEXT_TRACK, PlayerRequest::next},
    {2, VK_MEDIA_PREV_TRACK, PlayerRequest::previous},
    {3, VK_MEDIA_PLAY_PAUSE, PlayerRequest::toggle_pause},
    {4, VK_MEDIA_STOP, PlayerRequest::pause},
};

// A key that another program holds already is left to it: its registration is refused, and
// the player goes on with the others. Without any, the thread ends.
void listen(PlayerRequestSink sink) {
    // The thread's message queue, where WM_HOTKEY is posted, made before the keys are asked for.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    bool any = false;
    for (const MediaKey& key : media_keys) {
        // No repeat: a held key acts once, as a tap of the key would.
        if (RegisterHotKey(nullptr, key.id, MOD_NOREPEAT, key.vk)) any = true;
    }
    if (!any) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message != WM_HOTKEY) continue;
        for (const MediaKey& key : media_keys) {
            if (static_cast<WPARAM>(key.id) == message.wParam) sink(key.request, 0);
        }
    }
}

}  // namespace

void start_desktop_controls(PlayerRequestSink sink) {
    try {
        std::thread(listen, sink).detach();
    } catch (const std::system_error&) {
        // Without the thread the media keys stay with the system.
    }
}

void publish_now_playing(const NowPlaying&) noexcept {}
