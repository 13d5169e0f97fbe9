// The hotkey tests: whether a key is down at the moment of the call, whatever has the focus.
#pragma once

/// Key tests on the global keyboard state; no data, callable from any thread.
struct KeyState {
    /// The key whose virtual-key code is `c` (letters by their capital).
    bool check(char c);
    /// Either Ctrl key.
    bool ctrl();
    /// The Right arrow.
    bool right();
    /// The Left arrow.
    bool left();
};

/// The key tests of the process.
extern KeyState K;
