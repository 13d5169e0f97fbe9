// Key state under X11 from the display's raw key events (X Input extension 2): one reader
// thread keeps it, GetAsyncKeyState only reads memory.
#pragma once

#include "key_sources.h"

namespace x11_raw_keys {
/// Starts following the display's key events, once (its own connection, one detached reader
/// thread); false when there is no display or the server lacks the X Input extension 2.
bool start();
/// Whether start() follows the display's key events.
bool active();
/// True while the virtual key `vk` is down, whichever window has the focus; also, for the calling
/// thread's next poll, after a press that went down and up before the thread looked. Never
/// before start().
bool key_down(int vk);
/// The last time any key went down on the display (never, before active() or without events).
key_sources::XPress last_press();
}  // namespace x11_raw_keys
