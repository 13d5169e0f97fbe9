#include "window_manager.h"

#include <X11/Xatom.h>

namespace window_manager {

namespace {

// The check window that an EWMH window manager names on the root window.
Window check_window(const posix_x11::Connection& x) {
    const auto check = x.property(DefaultRootWindow(x.display()), x.atom("_NET_SUPPORTING_WM_CHECK"), 1);
    if (check.type != XA_WINDOW || check.format != 32 || check.fields.size() != 1) return 0;
    return static_cast<Window>(check.fields[0]);
}

}  // namespace

std::string name(const posix_x11::Connection& x) {
    if (x.display() == nullptr) return {};
    const Window window = check_window(x);
    if (window == 0) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // A name longer than 256 bytes is cut; the window managers told apart here have short ones.
    if (XGetWindowProperty(x.display(), window, x.atom("_NET_WM_NAME"), 0, 64, False, AnyPropertyType, &type, &format,
                           &count, &left, &data) != Success) {
        return {};
    }
    std::string text;
    if (data != nullptr && format == 8) text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
    return text;
}

// The X window manager inside wlroots (sway, and the other compositors built on it) calls
// itself so.
bool keeps_deleted_hints(const std::string& name) { return name == "wlroots wm"; }

}  // namespace window_manager
