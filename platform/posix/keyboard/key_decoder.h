// Turns the bytes a terminal sends into the few hotkeys the player listens for.
#pragma once

#include <cstddef>

namespace terminal_keys {

/// A hotkey that one complete byte sequence stands for.
enum class Hotkey { none, ctrl_right, ctrl_left, ctrl_t, ctrl_m };

/// Byte-at-a-time decoder; an escape sequence may arrive split over several reads.
class Decoder {
public:
    /// Takes the next input byte; returns the hotkey it completes, else Hotkey::none.
    Hotkey feed(unsigned char byte);

private:
    /// Where the decoder stands inside an escape sequence.
    enum class State { ground, escape, csi, ss3 };
    /// Handles a byte outside any escape sequence.
    Hotkey ground(unsigned char byte);
    /// Ends a CSI sequence with its final byte.
    Hotkey finish_csi(unsigned char final_byte) const;

    State state_ = State::ground;
    char params_[8] = {};
    std::size_t length_ = 0;
    bool overflow_ = false;
};

}  // namespace terminal_keys
