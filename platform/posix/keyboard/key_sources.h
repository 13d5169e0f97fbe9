// Which of the layer's key sources answer for a key: the X server, the player's own terminal,
// or both, and when a key that came through the terminal is a press the X server saw already.
#pragma once

#include "latched_keys.h"

namespace key_sources {

using latched_keys::Millis;

/// What the layer found to read keys from; settled at the first look.
struct Situation {
    bool x_display;       ///< an X display could be opened
    bool x_events;        ///< its key events are followed (X Input 2), so their times are known
    bool console_window;  ///< WINDOWID names the terminal's own window on that display
};

/// A terminal's bytes arrive later than the X server's event for the same key press, through
/// the terminal and any tmux or ssh between: an X press this much earlier is the same press.
constexpr Millis same_press_ms = 250;

/// Beside the X server's events a terminal key waits this long, so that the X event for the
/// same press (which also tells Return from Ctrl+M) has surely arrived before it counts.
constexpr Millis settle_ms = 30;

/// How long a key counts as down after its bytes arrived: the watchers poll every 10 ms, and it
/// stays under the 500 ms the window hotkeys wait before acting again.
constexpr Millis terminal_hold_ms = 150;

/// Whether the terminal's keys count: without X, and where the terminal has no window on the
/// X display (tmux, ssh -X, a Wayland terminal). The player's own X terminal sends Ctrl+M's
/// byte for Enter, so there only the X server tells keys.
bool terminal_counts(const Situation& situation);

/// The X server's last key press, as its reader saw it.
struct XPress {
    bool ever;
    Millis at;
};

/// Whether a terminal key whose bytes arrived at `arrived` reads as down at `now`: for the
/// hold time, less the settling time beside X events, and not when the X server saw a key
/// go down from `same_press_ms` before it on (the X server reports that press itself).
bool terminal_key_down(const Situation& situation, Millis arrived, XPress last_x_press, Millis now);

}  // namespace key_sources
