// The one connection to the X server that the window and key calls share.
#pragma once

#include <X11/Xlib.h>

#include <mutex>
#include <vector>

namespace posix_x11 {

/// Exclusive use of the display for as long as it lives.
class Connection {
public:
    /// Takes the lock around all Xlib use; the display is null until open() opened one.
    Connection();
    /// The display, or null when none could be opened.
    Display* display() const { return display_; }
    /// An atom by name, created on the server if it does not exist yet.
    Atom atom(const char* name) const;

    /// Reads up to `max_fields` 32-bit fields of a window property; `type` is None when the
    /// window has no such property (or no longer exists).
    struct Property {
        Atom type = None;
        int format = 0;
        std::vector<long> fields;
    };
    Property property(Window window, Atom name, long max_fields) const;

private:
    std::lock_guard<std::mutex> lock_;
    Display* display_;
};

/// Opens the display named by DISPLAY, once (later calls only answer); whether one is open.
/// Logs the outcome.
bool open();
/// True once open() has opened a display; false before it and when none could be opened.
bool available();

}  // namespace posix_x11
