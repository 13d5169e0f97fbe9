// Key state from the X server's keymap, the bitmap of keys that are down, which XQueryKeymap
// gives whichever window has the focus.
#pragma once

namespace posix_x11 {
/// True while the virtual key `vk` is down in the X server's keymap (focus-independent); asks the
/// server, so it serves only where the X Input extension 2 is missing.
bool key_down(int vk);
/// True when key code `code` (0-255) is down in `bits`, the 32 bytes that XQueryKeymap fills:
/// one bit a key code, eight codes a byte, the lowest bit first.
bool keymap_has(const char (&bits)[32], unsigned code);
}  // namespace posix_x11
