// The run's log, reached through the seam (see seam.h for who calls it): declared apart, since
// the layer's GStreamer files cannot take the rest of the seam (GLib's TRUE and FALSE).
#pragma once

#include <new>
#include <string_view>

/// Appends one line to the run's log (Linux: $XDG_STATE_HOME/lyricdeck/lyricdeck.log, by
/// default ~/.local/state/...; Windows: %LOCALAPPDATA%\lyricdeck\lyricdeck.log), never to the
/// terminal. A log that cannot be written costs nothing and says nothing; nothing is thrown,
/// so that the exit paths (an uncaught exception, memory run out) may log too.
void log_line(std::string_view line) noexcept;

/// Appends the line that `make` returns, built only here: a line of several parts that does
/// not fit in memory is dropped, as log_line drops one it cannot keep.
template <class Make>
void log_made(Make make) noexcept {
    try {
        log_line(make());
    } catch (const std::bad_alloc&) {
    }
}
