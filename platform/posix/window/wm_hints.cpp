// EWMH and Motif hints on the terminal's window; the window manager acts on them.
// Each change is synced, not only flushed: like the Windows calls it stands for, it has
// reached the server when the call returns, so whoever looks next sees it.
#include "wm_hints.h"

#include <X11/Xatom.h>

#include <vector>

#include "x11_connection.h"

namespace wm_hints {

namespace {

constexpr long net_wm_state_remove = 0;
constexpr long net_wm_state_add = 1;
constexpr long source_application = 1;
constexpr long motif_decorations_flag = 2;
constexpr int motif_field_count = 5;

// The Motif hint the terminal had before we hid the frame, so that showing it again gives
// back the terminal's own choice. Guarded by the connection's lock.
struct SavedFrameHint {
    bool saved = false;
    Atom type = None;
    std::vector<long> fields;
} before_hidden;

void save_frame_hint(const posix_x11::Connection& x, Window window, Atom property) {
    posix_x11::Connection::Property hint = x.property(window, property, motif_field_count);
    before_hidden = SavedFrameHint{};
    before_hidden.saved = true;
    // Only a hint made of 32-bit fields can be written back as it was.
    if (hint.type != None && hint.format == 32) {
        before_hidden.type = hint.type;
        before_hidden.fields = std::move(hint.fields);
    }
}

}  // namespace

std::uint32_t opacity_of_alpha(unsigned alpha) {
    if (alpha > 255) alpha = 255;
    // 0xFFFFFFFF is 255 * 0x01010101, so the scaling is exact.
    return static_cast<std::uint32_t>(alpha) * 0x01010101u;
}

void set_opacity(Window window, std::uint32_t opacity) {
    posix_x11::Connection x;
    if (x.display() == nullptr) return;
    const unsigned long value = opacity;
    XChangeProperty(x.display(), window, x.atom("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(x.display(), False);
}

void clear_opacity(Window window) {
    posix_x11::Connection x;
    if (x.display() == nullptr) return;
    XDeleteProperty(x.display(), window, x.atom("_NET_WM_WINDOW_OPACITY"));
    XSync(x.display(), False);
}

void set_above(Window window, bool above) {
    posix_x11::Connection x;
    if (x.display() == nullptr) return;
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
    XSync(x.display(), False);
}

void set_framed(Window window, bool framed) {
    posix_x11::Connection x;
    if (x.display() == nullptr) return;
    const Atom property = x.atom("_MOTIF_WM_HINTS");
    if (!framed) {
        if (!before_hidden.saved) save_frame_hint(x, window, property);
        const long fields[motif_field_count] = {motif_decorations_flag, 0, 0, 0, 0};
        XChangeProperty(x.display(), window, property, property, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(fields), motif_field_count);
    } else if (before_hidden.saved) {
        if (before_hidden.type == None) {
            XDeleteProperty(x.display(), window, property);
        } else {
            XChangeProperty(x.display(), window, property, before_hidden.type, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(before_hidden.fields.data()),
                            static_cast<int>(before_hidden.fields.size()));
        }
        before_hidden = SavedFrameHint{};
    }
    XSync(x.display(), False);
}

}  // namespace wm_hints
