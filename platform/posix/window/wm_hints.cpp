// EWMH and Motif hints on the terminal's window; the window manager acts on them.
// Each change is synced, not only flushed: like the Windows calls it stands for, it has
// reached the server when the call returns, so whoever looks next sees it.
#include "wm_hints.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "exit/exit_guard.h"
#include "window_manager.h"
#include "x11/x11_connection.h"

namespace wm_hints {

namespace {

using Property = posix_x11::Connection::Property;

constexpr long net_wm_state_remove = 0;
constexpr long net_wm_state_add = 1;
constexpr long source_application = 1;
constexpr long motif_decorations_flag = 2;
constexpr long motif_all_decorations = 1;
constexpr int motif_field_count = 5;
constexpr long most_states = 64;

// Everything below is guarded by the connection's lock.

// The Motif hint the terminal had before we hid the frame, so that showing it again gives
// back the terminal's own choice.
bool frame_hint_saved = false;
Property before_hidden;
bool frame_touched = false;

// The window's look before the first change, given back when the process ends; after that
// no change is made any more.
struct Look {
    Window window = 0;
    Property opacity;
    Property frame;
    bool above = false;
};
bool look_saved = false;
Look before_start;
bool given_back = false;
// Whether start() enlisted the give-back: no change is made that nothing would undo.
bool enlisted = false;

bool is_above(const posix_x11::Connection& x, Window window) {
    const Property state = x.property(window, x.atom("_NET_WM_STATE"), most_states);
    const long above = static_cast<long>(x.atom("_NET_WM_STATE_ABOVE"));
    return std::find(state.fields.begin(), state.fields.end(), above) != state.fields.end();
}

// Writes a recorded property back as it was, or removes it when the window had none. Only
// 32-bit fields can be written back; any other form is removed rather than left as ours.
void put_back(const posix_x11::Connection& x, Window window, Atom name, const Property& saved) {
    if (saved.type == None || saved.format != 32) {
        XDeleteProperty(x.display(), window, name);
    } else {
        XChangeProperty(x.display(), window, name, saved.type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(saved.fields.data()),
                        static_cast<int>(saved.fields.size()));
    }
}

// The Motif hint that asks for the full frame.
void ask_for_frame(const posix_x11::Connection& x, Window window) {
    const Atom property = x.atom("_MOTIF_WM_HINTS");
    const long fields[motif_field_count] = {motif_decorations_flag, 0, motif_all_decorations, 0, 0};
    XChangeProperty(x.display(), window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(fields), motif_field_count);
}

// Puts back a recorded Motif hint. Where the window had none, deleting ours is what gives the
// window back as it was, but the X window manager of wlroots compositors (sway) keeps the last
// hint it read when the property goes away: there the frame is asked for instead.
void put_back_frame(const posix_x11::Connection& x, Window window, const Property& saved) {
    if ((saved.type == None || saved.format != 32) && !window_manager::keeps_deleted_hints(window_manager::name(x))) {
        XDeleteProperty(x.display(), window, x.atom("_MOTIF_WM_HINTS"));
    } else if (saved.type == None || saved.format != 32) {
        ask_for_frame(x, window);
    } else {
        put_back(x, window, x.atom("_MOTIF_WM_HINTS"), saved);
    }
}

void send_above(const posix_x11::Connection& x, Window window, bool above) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.atom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = above ? net_wm_state_add : net_wm_state_remove;
    event.xclient.data.l[1] = static_cast<long>(x.atom("_NET_WM_STATE_ABOVE"));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = source_application;
    XSendEvent(x.display(), DefaultRootWindow(x.display()), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

// Gives the window back the opacity, above state and frame hint it had before the first
// change; every later change is refused.
void give_back() {
    posix_x11::Connection x;
    if (x.display() == nullptr || given_back) return;
    given_back = true;
    if (!look_saved) return;
    const Window window = before_start.window;
    put_back(x, window, x.atom("_NET_WM_WINDOW_OPACITY"), before_start.opacity);
    // A hint the player never touched stays as it is, whatever the window manager.
    if (frame_touched) put_back_frame(x, window, before_start.frame);
    send_above(x, window, before_start.above);
    XSync(x.display(), False);
}

// The display for a change to `window`; null when there is no display, the give-back was never
// enlisted, or the look has been given back already (or is being given back). The first change
// records the look it starts from, and every way out of the process gives it back.
Display* change(const posix_x11::Connection& x, Window window) {
    if (x.display() == nullptr || !enlisted || given_back) return nullptr;
    if (!look_saved) {
        look_saved = true;
        before_start = Look{window, x.property(window, x.atom("_NET_WM_WINDOW_OPACITY"), 1),
                            x.property(window, x.atom("_MOTIF_WM_HINTS"), motif_field_count), is_above(x, window)};
    }
    return x.display();
}

}  // namespace

bool start() {
    posix_x11::Connection x;
    if (x.display() == nullptr || enlisted) return enlisted;
    enlisted = exit_guard::enlist(exit_guard::Stage::x_window, give_back);
    return enlisted;
}

std::uint32_t opacity_of_alpha(unsigned alpha) {
    if (alpha > 255) alpha = 255;
    // 0xFFFFFFFF is 255 * 0x01010101, so the scaling is exact.
    return static_cast<std::uint32_t>(alpha) * 0x01010101u;
}

void set_opacity(Window window, std::uint32_t opacity) {
    posix_x11::Connection x;
    Display* display = change(x, window);
    if (display == nullptr) return;
    const unsigned long value = opacity;
    XChangeProperty(display, window, x.atom("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(display, False);
}

void clear_opacity(Window window) {
    posix_x11::Connection x;
    Display* display = change(x, window);
    if (display == nullptr) return;
    XDeleteProperty(display, window, x.atom("_NET_WM_WINDOW_OPACITY"));
    XSync(display, False);
}

void set_above(Window window, bool above) {
    posix_x11::Connection x;
    Display* display = change(x, window);
    if (display == nullptr) return;
    send_above(x, window, above);
    XSync(display, False);
}

void set_framed(Window window, bool framed) {
    posix_x11::Connection x;
    Display* display = change(x, window);
    if (display == nullptr) return;
    const Atom property = x.atom("_MOTIF_WM_HINTS");
    if (!framed) {
        frame_touched = true;
        if (!frame_hint_saved) {
            before_hidden = x.property(window, property, motif_field_count);
            frame_hint_saved = true;
        }
        const long fields[motif_field_count] = {motif_decorations_flag, 0, 0, 0, 0};
        XChangeProperty(display, window, property, property, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(fields), motif_field_count);
    } else if (frame_hint_saved) {
        put_back_frame(x, window, before_hidden);
        frame_hint_saved = false;
    }
    XSync(display, False);
}

}  // namespace wm_hints
