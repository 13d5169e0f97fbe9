// Which X window is the console window, for the window calls of this layer.
#pragma once

#include <X11/Xlib.h>

#include "platform/seam.h"

namespace console_window {
/// Looks for the console window once, on the display that posix_x11::open() opened; whether
/// there is one. Before it, there is none.
bool find();
/// The X window behind `hwnd` when it is the console window; 0 for null or any other handle.
Window x_window(HWND hwnd);
}  // namespace console_window
