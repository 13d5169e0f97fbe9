#include "vk_keysyms.h"

#include <X11/keysym.h>

#include "platform/seam.h"

namespace vk_keysyms {

std::array<KeySym, 2> of(int vk) {
    if (vk == VK_CONTROL) return {XK_Control_L, XK_Control_R};
    if (vk == VK_LEFT) return {XK_Left, NoSymbol};
    if (vk == VK_RIGHT) return {XK_Right, NoSymbol};
    // The letter keys' virtual codes are their capitals; X knows the keys by lower case.
    if (vk >= 'A' && vk <= 'Z') return {static_cast<KeySym>(XK_a + (vk - 'A')), NoSymbol};
    return {NoSymbol, NoSymbol};
}

}  // namespace vk_keysyms
