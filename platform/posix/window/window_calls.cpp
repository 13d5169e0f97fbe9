// Opacity, always-on-top and the frame: the calls that apply the console window's words.
#include "console_window.h"
#include "platform/seam.h"
#include "wm_hints.h"

namespace {

constexpr UINT swp_nozorder = 0x4;
constexpr LONG ws_caption = 0xC00000;
constexpr LONG ws_thickframe = 0x40000;

}  // namespace

BOOL SetLayeredWindowAttributes(HWND window, COLORREF, BYTE alpha, DWORD flags) {
    const Window x_window = console_window::x_window(window);
    if (x_window == 0) return FALSE;
    if ((GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return FALSE;
    // X has no colour key; without LWA_ALPHA the window is simply opaque.
    if ((flags & LWA_ALPHA) != 0) {
        wm_hints::set_opacity(x_window, wm_hints::opacity_of_alpha(alpha));
    } else {
        wm_hints::clear_opacity(x_window);
    }
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insert_after, int, int, int, int, UINT flags) {
    const Window x_window = console_window::x_window(window);
    if (x_window == 0) return FALSE;
    // Moving and sizing are not offered: the core never asks for them.
    if ((flags & swp_nozorder) == 0) {
        if (insert_after == HWND_TOPMOST) wm_hints::set_above(x_window, true);
        if (insert_after == HWND_NOTOPMOST) wm_hints::set_above(x_window, false);
    }
    if ((flags & SWP_FRAMECHANGED) != 0) {
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        wm_hints::set_framed(x_window, (style & (ws_caption | ws_thickframe)) != 0);
    }
    return TRUE;
}
