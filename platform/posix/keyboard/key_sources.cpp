#include "key_sources.h"

#include <cstdint>

namespace key_sources {

namespace {

// Signed distance from `from` to `to`: the clock wraps.
std::int32_t elapsed(Millis from, Millis to) { return static_cast<std::int32_t>(to - from); }

}  // namespace

bool terminal_counts(const Situation& situation) { return !situation.x_display || !situation.console_window; }

bool terminal_key_down(const Situation& situation, Millis arrived, XPress last_x_press, Millis now) {
    if (!terminal_counts(situation)) return false;
    const std::int32_t age = elapsed(arrived, now);
    if (age < 0 || age >= static_cast<std::int32_t>(terminal_hold_ms)) return false;
    // Without the events' times (no display, or only the keymap to ask) nothing can be matched.
    if (!situation.x_display || !situation.x_events) return true;
    if (age < static_cast<std::int32_t>(settle_ms)) return false;
    const bool seen_by_x =
        last_x_press.ever && elapsed(arrived, last_x_press.at) >= -static_cast<std::int32_t>(same_press_ms);
    return !seen_by_x;
}

}  // namespace key_sources
