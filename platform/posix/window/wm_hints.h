// The window-manager hints through which the console window's look is changed under X11. The
// first change records the window's look, and the exit guard gives it back.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace wm_hints {
/// Enlists the give-back of the window's look with the exit guard, once a display is open;
/// whether it is enlisted. Until then every change below is refused.
bool start();
/// The _NET_WM_WINDOW_OPACITY value for a Windows alpha: 0 transparent, 255 opaque.
std::uint32_t opacity_of_alpha(unsigned alpha);
/// Sets the window's opacity hint.
void set_opacity(Window window, std::uint32_t opacity);
/// Removes the opacity hint: the window is opaque again.
void clear_opacity(Window window);
/// Asks the window manager to keep the window above others, or to stop doing so.
void set_above(Window window, bool above);
/// Asks for no frame at all, or puts back whatever frame hint the window had before.
void set_framed(Window window, bool framed);
}  // namespace wm_hints
