// Opening the display once, and keeping Xlib's default error handling from ending the player.
#include "x11_connection.h"

#include <atomic>
#include <string>

#include "platform/seam.h"

namespace posix_x11 {

namespace {

// One lock around every Xlib call: simpler than XInitThreads, and the watchers only poll.
std::mutex display_mutex;
// Guarded by display_mutex.
bool tried = false;
Display* opened = nullptr;
// Whether `opened` holds a display; set once, so the watchers' polls need not take the lock.
std::atomic<bool> is_open{false};

// The default handler exits on any protocol error; a terminal window that went away must
// only make the window calls fail.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

Connection::Connection() : lock_(display_mutex), display_(opened) {}

bool open() {
    std::lock_guard<std::mutex> lock(display_mutex);
    if (!tried) {
        tried = true;
        opened = XOpenDisplay(nullptr);
        if (opened != nullptr) XSetErrorHandler(ignore_error);
        const char* name = XDisplayName(nullptr);
        log_line(std::string("X display ") + (name != nullptr && *name != '\0' ? name : "(none named)") +
                 (opened != nullptr ? ": opened" : ": not opened"));
        is_open.store(opened != nullptr);
    }
    return opened != nullptr;
}

Atom Connection::atom(const char* name) const { return XInternAtom(display_, name, False); }

Connection::Property Connection::property(Window window, Atom name, long max_fields) const {
    Property out;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, name, 0, max_fields, False, AnyPropertyType, &out.type, &out.format, &count,
                           &after, &data) != Success) {
        out.type = None;
    } else if (out.format == 32 && data != nullptr) {
        // Xlib hands format-32 data back as longs.
        const long* fields = reinterpret_cast<const long*>(data);
        out.fields.assign(fields, fields + count);
    }
    if (data != nullptr) XFree(data);
    return out;
}

bool available() { return is_open.load(); }

}  // namespace posix_x11
