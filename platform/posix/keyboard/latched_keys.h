// Key state kept from press and release events, for threads that only look every few
// milliseconds: a press that begins and ends between two looks must not be lost.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace latched_keys {

/// Milliseconds of a steady clock; they wrap, so only differences between them count.
using Millis = std::uint32_t;

/// Keys are numbered as the X server numbers them (key codes 0-255).
constexpr std::size_t key_count = 256;

/// Looks closer together than this belong to one poll (a watcher asks for Ctrl and its
/// letter one after the other); watchers poll every 10 ms, so the next poll is past it.
constexpr Millis same_poll_ms = 5;

/// A release counts only when it is at most this old: a poller that wakes late still sees a
/// short press, a press from long ago never turns into a hotkey.
constexpr Millis latch_life_ms = 100;

/// Every key's state as the events tell it; one thread writes, any number of threads read.
class KeyEvents {
public:
    /// The key went down; a press of a key already down (auto-repeat) changes nothing.
    void press(unsigned key);
    /// The key went up at `now`; a release of a key already up changes nothing.
    void release(unsigned key, Millis now);

    /// One key's state, read in one piece.
    struct Key {
        bool down;
        bool ever_released;
        Millis released;  // when it last went up
    };
    /// The state of `key` (never down for a key number out of range).
    Key key(unsigned key) const;

private:
    // Bit 63: down; bit 62: released at least once; bits 0-31: the last release time. One word
    // per key, so a reader never sees a state torn between two events.
    std::array<std::atomic<std::uint64_t>, key_count> keys_{};
};

/// One polling thread's view of the keys: a key reads as down for a whole poll when it was
/// down at any moment since this poller's previous poll. So a press too short for any poll
/// counts at the next poll, and at that one only.
class Poller {
public:
    /// True when `key` counts as down at `now` for this poller, by the rule above.
    bool down(const KeyEvents& events, unsigned key, Millis now);

private:
    bool polled_ = false;
    Millis poll_start_ = 0;     // first look of the current poll
    Millis previous_poll_ = 0;  // first look of the poll before it
};

}  // namespace latched_keys
