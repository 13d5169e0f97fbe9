// The keys of the whole display from XI_RawKeyPress / XI_RawKeyRelease on the root window:
// raw events reach the root window whichever window has the focus, and, since version 2.1,
// also while another client holds a grab.
#include "x11_raw_keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "latched_keys.h"
#include "time/steady_clock.h"
#include "vk_keysyms.h"
#include "x11_keymap.h"

namespace x11_raw_keys {

namespace {

using latched_keys::Millis;

// The latch keeps 32 bits of the clock; it only ever compares times close to each other.
Millis now_ms() { return static_cast<Millis>(steady_clock::now_ms()); }

latched_keys::KeyEvents events;
// Filled before the reader starts and never changed after; `following` publishes it.
std::array<std::array<unsigned, 2>, 256> keycodes_of_vk{};
std::atomic<bool> following{false};
// Bit 32: a key went down at least once; bits 0-31: when the last one did.
std::atomic<std::uint64_t> last_press_word{0};
constexpr std::uint64_t pressed_bit = std::uint64_t{1} << 32;

// Runs for the life of the process on its own connection, which no other thread touches.
void read_events(Display* display, int xi_opcode) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != xi_opcode || !XGetEventData(display, &cookie)) continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
        const unsigned key = static_cast<unsigned>(raw->detail);
        if (cookie.evtype == XI_RawKeyPress) {
            events.press(key);
            last_press_word.store(pressed_bit | now_ms(), std::memory_order_release);
        } else if (cookie.evtype == XI_RawKeyRelease) {
            events.release(key, now_ms());
        }
        XFreeEventData(display, &cookie);
    }
}

bool select_raw_keys(Display* display, int& xi_opcode) {
    int first_event = 0;
    int first_error = 0;
    if (!XQueryExtension(display, "XInputExtension", &xi_opcode, &first_event, &first_error)) return false;
    // Announcing 2.2 gets raw events during other clients' grabs too (2.1 and later).
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2) return false;
    unsigned char bits[XIMaskLen(XI_RawKeyRelease)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    return XISelectEvents(display, DefaultRootWindow(display), &mask, 1) == Success;
}

void map_virtual_keys(Display* display) {
    for (int vk = 0; vk < static_cast<int>(keycodes_of_vk.size()); ++vk) {
        const std::array<KeySym, 2> syms = vk_keysyms::of(vk);
        for (std::size_t i = 0; i < syms.size(); ++i) {
            keycodes_of_vk[static_cast<std::size_t>(vk)][i] = syms[i] == NoSymbol ? 0 : XKeysymToKeycode(display, syms[i]);
        }
    }
}

// Keys already held when the player starts count as down: the events only tell changes.
void take_current_keymap(Display* display) {
    char keymap[32];
    XQueryKeymap(display, keymap);
    for (unsigned key = 0; key < latched_keys::key_count; ++key) {
        if (posix_x11::keymap_has(keymap, key)) events.press(key);
    }
}

bool begin() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    int xi_opcode = 0;
    if (!select_raw_keys(display, xi_opcode)) {
        XCloseDisplay(display);
        return false;
    }
    map_virtual_keys(display);
    // After the selection: a change from here on arrives as an event, so none falls in between.
    take_current_keymap(display);
    try {
        std::thread(read_events, display, xi_opcode).detach();
    } catch (const std::system_error&) {
        XCloseDisplay(display);
        return false;
    }
    following.store(true, std::memory_order_release);
    return true;
}

}  // namespace

bool start() {
    static const bool started = begin();
    return started;
}

bool active() { return following.load(std::memory_order_acquire); }

bool key_down(int vk) {
    if (vk < 0 || vk >= static_cast<int>(keycodes_of_vk.size()) || !active()) return false;
    // Each watcher thread polls on its own and must see a short press for itself.
    thread_local latched_keys::Poller poller;
    const Millis now = now_ms();
    bool down = false;
    for (unsigned key : keycodes_of_vk[static_cast<std::size_t>(vk)]) {
        if (key != 0) down = poller.down(events, key, now) || down;
    }
    return down;
}

key_sources::XPress last_press() {
    const std::uint64_t word = last_press_word.load(std::memory_order_acquire);
    return {(word & pressed_bit) != 0, static_cast<Millis>(word)};
}

}  // namespace x11_raw_keys
