// Which key source answers in which situation, and a press that reaches the player both from
// the X server and through its terminal acting once: on a made-up clock.
#include "keyboard/key_sources.h"

#include <gtest/gtest.h>

namespace {

using key_sources::Millis;
using key_sources::Situation;
using key_sources::XPress;

constexpr Situation no_x{false, false, false};
constexpr Situation x_terminal{true, true, true};       // an xterm with WINDOWID
constexpr Situation beside_x{true, true, false};        // tmux, ssh -X, a Wayland terminal
constexpr Situation beside_keymap{true, false, false};  // the same on a server without X Input 2
constexpr XPress no_x_press{false, 0};

TEST(KeySources, TheTerminalCountsUnlessItIsThePlayersOwnXWindow) {
    EXPECT_TRUE(key_sources::terminal_counts(no_x));
    EXPECT_FALSE(key_sources::terminal_counts(x_terminal));
    EXPECT_TRUE(key_sources::terminal_counts(beside_x));
    EXPECT_TRUE(key_sources::terminal_counts(beside_keymap));
}

struct Case {
    const char* name;
    Situation situation;
    Millis arrived;
    XPress x_press;
    Millis now;
    bool down;
};

TEST(KeySources, ATerminalKeyIsDownForItsHoldUnlessTheXServerSawThatPress) {
    const Millis wrap = 0xFFFFFFF0u;
    const Case cases[] = {
        {"without X, at once", no_x, 1000, no_x_press, 1000, true},
        {"without X, to the end of its hold", no_x, 1000, no_x_press, 1149, true},
        {"without X, not past its hold", no_x, 1000, no_x_press, 1150, false},
        {"not before it arrived", no_x, 1000, no_x_press, 999, false},
        {"never in the player's own X terminal", x_terminal, 1000, no_x_press, 1050, false},
        {"beside X, not while the X event may still be on its way", beside_x, 1000, no_x_press, 1029, false},
        {"beside X, once settled, when X saw nothing", beside_x, 1000, no_x_press, 1030, true},
        {"beside X, when X last saw a press long before", beside_x, 1000, XPress{true, 700}, 1050, true},
        {"beside X, not when X saw the press just before", beside_x, 1000, XPress{true, 800}, 1050, false},
        {"beside X, not when X saw the press just after", beside_x, 1000, XPress{true, 1010}, 1050, false},
        {"beside X, across the clock's wrap", beside_x, wrap, XPress{true, wrap - 400}, wrap + 40, true},
        {"beside X, the same press across the wrap", beside_x, wrap, XPress{true, wrap + 5}, wrap + 40, false},
        {"beside the keymap, at once: no times to match", beside_keymap, 1000, XPress{true, 1000}, 1000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_sources::terminal_key_down(c.situation, c.arrived, c.x_press, c.now), c.down) << c.name;
    }
}

}  // namespace
