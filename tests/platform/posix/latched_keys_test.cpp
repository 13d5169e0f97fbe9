// The key state that the X11 layer keeps from key events, on a made-up clock: what each
// polling thread sees of held keys and of presses too short for any poll to catch.
#include "keyboard/latched_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using latched_keys::KeyEvents;
using latched_keys::Millis;
using latched_keys::Poller;

constexpr unsigned ctrl = 37;
constexpr unsigned t_key = 28;

enum class Op { press, release, poll };

struct Step {
    Op op;
    Millis at;
    unsigned key;
    int poller;   // which of the three pollers looks (polls only)
    bool down;    // what it must see (polls only)
};

Step press(Millis at, unsigned key) { return {Op::press, at, key, 0, false}; }
Step release(Millis at, unsigned key) { return {Op::release, at, key, 0, false}; }
Step poll(Millis at, int poller, unsigned key, bool down) { return {Op::poll, at, key, poller, down}; }

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(LatchedKeys, EachPollerSeesHeldKeysAndEveryShortPressAtItsNextPollOnly) {
    const Millis late = 0xFFFFFFF0u;  // the clock wraps between the press and the poll
    const Case cases[] = {
        {"held key reads down while held and at the first poll after its release",
         {poll(0, 0, t_key, false), press(1, t_key), poll(10, 0, t_key, true), poll(20, 0, t_key, true),
          release(25, t_key), poll(30, 0, t_key, true), poll(40, 0, t_key, false)}},
        {"press and release between two polls reads down at the next poll only",
         {poll(0, 0, t_key, false), press(2, t_key), release(4, t_key), poll(10, 0, t_key, true),
          poll(20, 0, t_key, false)}},
        {"a short press is down for the whole poll, whichever keys it asks for",
         {poll(0, 0, ctrl, false), press(2, ctrl), release(3, ctrl), poll(10, 0, ctrl, true),
          poll(10, 0, t_key, false), poll(11, 0, ctrl, true), poll(20, 0, ctrl, false)}},
        {"every poller sees a short press once, in its own poll",
         {poll(0, 0, ctrl, false), poll(1, 1, ctrl, false), poll(2, 2, ctrl, false), press(4, ctrl),
          release(5, ctrl), poll(10, 0, ctrl, true), poll(11, 1, ctrl, true), poll(12, 2, ctrl, true),
          poll(20, 0, ctrl, false), poll(21, 1, ctrl, false), poll(22, 2, ctrl, false)}},
        {"short letter while Ctrl is held reads as a held chord",
         {press(0, ctrl), poll(5, 0, ctrl, true), poll(5, 0, t_key, false), press(7, t_key), release(8, t_key),
          poll(15, 0, ctrl, true), poll(15, 0, t_key, true), poll(25, 0, ctrl, true), poll(25, 0, t_key, false)}},
        {"Ctrl seen held, then a letter tapped and Ctrl let go before the next poll: a chord",
         {press(0, ctrl), poll(5, 0, ctrl, true), poll(5, 0, t_key, false), press(7, t_key), release(7, t_key),
          release(7, ctrl), poll(15, 0, ctrl, true), poll(15, 0, t_key, true), poll(25, 0, ctrl, false)}},
        {"two short presses between polls read as one",
         {poll(0, 0, t_key, false), press(1, t_key), release(2, t_key), press(3, t_key), release(4, t_key),
          poll(10, 0, t_key, true), poll(20, 0, t_key, false)}},
        {"auto-repeat while held keeps the key down",
         {press(0, t_key), poll(5, 0, t_key, true), press(8, t_key), poll(15, 0, t_key, true)}},
        {"release of a key that is up is no press",
         {poll(0, 0, t_key, false), release(3, t_key), poll(10, 0, t_key, false)}},
        {"a poller that wakes late still sees a short press",
         {poll(0, 0, t_key, false), press(20, t_key), release(21, t_key), poll(90, 0, t_key, true)}},
        {"a press released before this poller's previous poll is stale",
         {poll(0, 0, ctrl, false), press(2, t_key), release(3, t_key), poll(10, 0, ctrl, false),
          press(15, ctrl), poll(20, 0, ctrl, true), poll(20, 0, t_key, false)}},
        {"a press older than the latch's life never counts, even for a new poller",
         {press(0, t_key), release(1, t_key), poll(150, 0, t_key, false), poll(160, 1, t_key, false)}},
        {"a new poller sees a recent short press",
         {press(0, t_key), release(1, t_key), poll(30, 1, t_key, true), poll(40, 1, t_key, false)}},
        {"a release stamped after the poll's clock reading is fresh",
         {poll(0, 0, t_key, false), press(8, t_key), release(11, t_key), poll(10, 0, t_key, true)}},
        {"times across the clock's wrap",
         {poll(late, 0, t_key, false), press(late + 3, t_key), release(late + 5, t_key), poll(late + 12, 0, t_key, true),
          poll(late + 22, 0, t_key, false)}},
        {"key numbers out of range are never down",
         {press(0, 256), poll(5, 0, 256, false), poll(6, 0, 100000, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyEvents events;
        std::array<Poller, 3> pollers;
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Op::press:
                    events.press(s.key);
                    break;
                case Op::release:
                    events.release(s.key, s.at);
                    break;
                case Op::poll:
                    EXPECT_EQ(pollers[static_cast<std::size_t>(s.poller)].down(events, s.key, s.at), s.down)
                        << "poller " << s.poller << " key " << s.key << " at " << s.at;
                    break;
            }
        }
    }
}

}  // namespace
