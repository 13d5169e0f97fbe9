#include "key_decoder.h"

#include <cstring>

namespace terminal_keys {

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char ctrl_t_byte = 0x14;
// Ctrl+M and Enter both send CR; a terminal cannot tell them apart.
constexpr unsigned char ctrl_m_byte = 0x0D;

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

Hotkey Decoder::ground(unsigned char byte) {
    if (byte == esc) {
        state_ = State::escape;
        return Hotkey::none;
    }
    state_ = State::ground;
    if (byte == ctrl_t_byte) return Hotkey::ctrl_t;
    if (byte == ctrl_m_byte) return Hotkey::ctrl_m;
    return Hotkey::none;
}

Hotkey Decoder::finish_csi(unsigned char final_byte) const {
    if (overflow_ || (final_byte != 'C' && final_byte != 'D')) return Hotkey::none;
    // xterm's "1;5" and the older bare "5" both mean Ctrl.
    const bool ctrl = (length_ == 3 && std::memcmp(params_, "1;5", 3) == 0) || (length_ == 1 && params_[0] == '5');
    if (!ctrl) return Hotkey::none;
    return final_byte == 'C' ? Hotkey::ctrl_right : Hotkey::ctrl_left;
}

Hotkey Decoder::feed(unsigned char byte) {
    switch (state_) {
        case State::ground:
            return ground(byte);
        case State::escape:
            if (byte == '[') {
                state_ = State::csi;
                length_ = 0;
                overflow_ = false;
                return Hotkey::none;
            }
            if (byte == 'O') {
                state_ = State::ss3;
                return Hotkey::none;
            }
            // A lone Escape key followed by a control byte: that byte still counts on its own.
            if (is_control(byte)) return ground(byte);
            state_ = State::ground;  // Alt plus a printable key
            return Hotkey::none;
        case State::ss3:
            if (byte == 'c') {
                state_ = State::ground;
                return Hotkey::ctrl_right;
            }
            if (byte == 'd') {
                state_ = State::ground;
                return Hotkey::ctrl_left;
            }
            if (is_control(byte)) return ground(byte);
            state_ = State::ground;
            return Hotkey::none;
        case State::csi:
            if (byte >= 0x20 && byte <= 0x3F) {
                // Parameter and intermediate bytes; long ones are no hotkey but must still be eaten.
                if (length_ < sizeof params_) {
                    params_[length_++] = static_cast<char>(byte);
                } else {
                    overflow_ = true;
                }
                return Hotkey::none;
            }
            if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::ground;
                return finish_csi(byte);
            }
            // A broken sequence: start over with this byte.
            return ground(byte);
    }
    return Hotkey::none;
}

}  // namespace terminal_keys
