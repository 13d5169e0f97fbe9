#include "window_watchers.h"

#include "display/screen.h"
#include "platform/seam.h"
#include "state/key_state.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

namespace {

constexpr std::uint32_t lock_out_ms = 500;
constexpr LONG frame_bits_kept = static_cast<LONG>(0xFF30FFFFu);

void refresh_frame(HWND hwnd) { SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED); }

}  // namespace

void SetWindowOnTop() {
    HWND hwnd = GetConsoleWindow();
    if (hwnd == nullptr) return;
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void StopWindowOnTop() {
    HWND hwnd = GetConsoleWindow();
    if (hwnd == nullptr) return;
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void hideConsoleBorder() {
    // 1 marks "hidden" even when there is no window whose style could be kept.
    originalStyle = 1;
    HWND hwnd = GetConsoleWindow();
    if (hwnd == nullptr) return;
    originalStyle = GetWindowLongA(hwnd, GWL_STYLE);
    SetWindowLongA(hwnd, GWL_STYLE, originalStyle & frame_bits_kept);
    refresh_frame(hwnd);
}

void restoreConsoleBorder() {
    HWND hwnd = GetConsoleWindow();
    if (hwnd == nullptr || originalStyle == 0) return;
    SetWindowLongA(hwnd, GWL_STYLE, originalStyle);
    originalStyle = 0;
    refresh_frame(hwnd);
}

bool HotkeyPoll::cycle() {
    const std::uint32_t now = GetTickCount();
    Sleep(10);
    if (static_cast<std::uint32_t>(now - lst_) < lock_out_ms) return false;
    if (!K.ctrl() || !K.check(letter_)) return false;
    lst_ = now;
    return true;
}

void TopmostWatcher::cycle() {
    if (!poll_.cycle()) return;
    if (f_ == 0) {
        SetWindowOnTop();
    } else {
        StopWindowOnTop();
    }
    f_ ^= 1;
}

void BorderWatcher::cycle() {
    if (!poll_.cycle()) return;
    Board_flag ^= 1;
    if (originalStyle == 0) {
        hideConsoleBorder();
    } else {
        restoreConsoleBorder();
    }
    std::lock_guard<std::mutex> lock(state_mutex);
    S.reprint();
}

void updateWindowonTop() {
    TopmostWatcher watcher;
    for (;;) watcher.cycle();
}

void updateConsoleBorder() {
    BorderWatcher watcher;
    for (;;) watcher.cycle();
}
