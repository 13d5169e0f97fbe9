// The console window's style words, kept here so that what the core reads back is exactly
// what it wrote; X has no such words, only the effects that other calls apply.
#include <mutex>

#include "console_window.h"
#include "platform/seam.h"
#include "wm_hints.h"

namespace {

// A visible, framed top-level window, as a fresh console window starts.
constexpr LONG initial_style = 0x14CF0000;

std::mutex words_mutex;
LONG style = initial_style;
LONG ex_style = 0;

LONG* word(int index) {
    if (index == GWL_STYLE) return &style;
    if (index == GWL_EXSTYLE) return &ex_style;
    return nullptr;
}

bool layered(LONG value) { return (static_cast<LONG_PTR>(value) & WS_EX_LAYERED) != 0; }

}  // namespace

LONG GetWindowLongA(HWND window, int index) {
    if (console_window::x_window(window) == 0) return 0;
    std::lock_guard<std::mutex> lock(words_mutex);
    const LONG* w = word(index);
    return w == nullptr ? 0 : *w;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    const Window x_window = console_window::x_window(window);
    if (x_window == 0) return 0;
    LONG previous = 0;
    {
        std::lock_guard<std::mutex> lock(words_mutex);
        LONG* w = word(index);
        if (w == nullptr) return 0;
        previous = *w;
        *w = value;
    }
    // A window that stops being layered is opaque again at once; every other change waits
    // for the call that applies it, as on Windows.
    if (index == GWL_EXSTYLE && layered(previous) && !layered(value)) wm_hints::clear_opacity(x_window);
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) { return GetWindowLongA(window, index); }

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    // The style words are 32 bits wide; the upper half of a wider value is dropped.
    return SetWindowLongA(window, index, static_cast<LONG>(static_cast<std::uint32_t>(value)));
}
