// What the X11 part of the posix layer offers the rest of it.
#pragma once

namespace posix_x11 {
/// True when an X display could be opened (DISPLAY set and reachable); opened once, lazily.
bool available();
/// True while the virtual key `vk` is down in the X server's keymap (focus-independent); asks the
/// server, so it serves only where the X Input extension 2 is missing.
bool key_down(int vk);
}  // namespace posix_x11
