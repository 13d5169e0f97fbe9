// The console window is the terminal's own top-level window, named by WINDOWID.
#include "console_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "x11/x11_connection.h"

namespace {

// Found once at start, like Windows' console window, which belongs to the process for its life.
std::atomic<Window> console{0};

Window window_from_environment() {
    const char* text = std::getenv("WINDOWID");
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long long id = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || id == 0 || id > 0x1FFFFFFFull) return 0;
    return static_cast<Window>(id);
}

bool has_property(const posix_x11::Connection& x, Window window, Atom property) {
    return x.property(window, property, 0).type != None;
}

// Window managers read their hints from the client's top-level window; some terminals name
// an inner widget window in WINDOWID, so walk up to the window that carries WM_STATE or
// WM_CLASS, or else to the one just under the root.
Window top_level(const posix_x11::Connection& x, Window start) {
    Display* display = x.display();
    const Atom wm_state = x.atom("WM_STATE");
    Window window = start;
    for (;;) {
        if (has_property(x, window, wm_state) || has_property(x, window, XA_WM_CLASS)) return window;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
        if (children != nullptr) XFree(children);
        if (parent == 0 || parent == root) return window;
        window = parent;
    }
}

Window find_console() {
    const Window named = window_from_environment();
    if (named == 0) return 0;
    posix_x11::Connection x;
    if (x.display() == nullptr) return 0;
    XWindowAttributes attributes;
    // Fails (and the error is swallowed) when no such window exists.
    if (XGetWindowAttributes(x.display(), named, &attributes) == 0) return 0;
    return top_level(x, named);
}

Window the_console() { return console.load(); }

}  // namespace

namespace console_window {

bool find() {
    static const bool found = [] {
        console.store(find_console());
        return console.load() != 0;
    }();
    return found;
}

Window x_window(HWND hwnd) {
    const Window window = the_console();
    if (hwnd == nullptr || window == 0) return 0;
    return reinterpret_cast<std::uintptr_t>(hwnd) == window ? window : 0;
}

}  // namespace console_window

HWND GetConsoleWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(the_console())); }
