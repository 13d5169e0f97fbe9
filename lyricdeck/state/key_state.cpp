#include "key_state.h"

#include "platform/seam.h"

KeyState K;

namespace {
// Only "down now"; the "pressed since last call" bit is shared by the whole process on
// Windows and would let one watcher eat another's press.
bool is_down(int vk) { return (static_cast<unsigned>(GetAsyncKeyState(vk)) & 0x8000u) != 0; }
}  // namespace

bool KeyState::check(char c) { return is_down(static_cast<unsigned char>(c)); }
bool KeyState::ctrl() { return is_down(VK_CONTROL); }
bool KeyState::right() { return is_down(VK_RIGHT); }
bool KeyState::left() { return is_down(VK_LEFT); }
