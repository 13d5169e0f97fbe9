// Which X keys stand for the virtual keys that the player asks about.
#pragma once

#include <X11/X.h>

#include <array>

namespace vk_keysyms {
/// The key symbols of virtual key `vk` (either Ctrl for VK_CONTROL), unused places NoSymbol;
/// all NoSymbol for a key the player never asks about.
std::array<KeySym, 2> of(int vk);
}  // namespace vk_keysyms
