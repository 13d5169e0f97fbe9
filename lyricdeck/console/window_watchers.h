// The topmost (Ctrl+T) and border (Ctrl+M) hotkeys, each polled by its own watcher thread.
#pragma once

#include <cstdint>

/// Makes the console window topmost.
void SetWindowOnTop();
/// Makes the console window non-topmost.
void StopWindowOnTop();
/// Removes title bar and frame, keeping the old style in originalStyle.
void hideConsoleBorder();
/// Writes the kept style back and forgets it.
void restoreConsoleBorder();

/// The poll shared by both watchers: Ctrl plus a letter, at most one action per 500 ms.
class HotkeyPoll {
public:
    explicit HotkeyPoll(char letter) : letter_(letter) {}
    /// One cycle: read the tick, sleep 10 ms, and tell whether the hotkey was accepted.
    bool cycle();

private:
    char letter_;
    // 32-bit ticks, compared by their unsigned difference so the lock-out survives the wrap.
    std::uint32_t lst_ = 0;
};

/// The topmost watcher's state and one cycle of it.
class TopmostWatcher {
public:
    void cycle();

private:
    HotkeyPoll poll_{'T'};
    int f_ = 0;
};

/// The border watcher's one cycle.
class BorderWatcher {
public:
    void cycle();

private:
    HotkeyPoll poll_{'M'};
};

/// Thread body of the topmost watcher; never returns.
void updateWindowonTop();
/// Thread body of the border watcher; never returns.
void updateConsoleBorder();
