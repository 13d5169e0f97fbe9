// The key sources behind GetAsyncKeyState, settled once the layer's other key parts have
// started.
#pragma once

namespace async_key_state {
/// Takes the key sources as they stand now (the X display, its key events, the console window)
/// and logs them; GetAsyncKeyState reports no key down before it.
void start();
}  // namespace async_key_state
