// One fake console window (or none) and the keyboard.
#include <cstdio>
#include <mutex>

#include "fake.h"
#include "journal.h"

namespace fake {

Window window;
Keys keys;

namespace {

std::mutex m;
bool window_exists = true;
LONG window_style = 0;
LONG_PTR window_ex_style = 0;
int window_alpha = -1;
bool window_topmost = false;
int refreshes = 0;

std::map<int, bool> down_keys;
int key_queries = 0;

const HWND the_window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x1000));

std::string hex(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v) & 0xFFFFFFFFull);
    return buf;
}

}  // namespace

void Window::reset(bool exists, LONG style, LONG_PTR ex_style) {
    std::lock_guard<std::mutex> lock(m);
    window_exists = exists;
    window_style = style;
    window_ex_style = ex_style;
    window_alpha = -1;
    window_topmost = false;
    refreshes = 0;
}

bool Window::exists() const { std::lock_guard<std::mutex> lock(m); return window_exists; }
LONG Window::style() const { std::lock_guard<std::mutex> lock(m); return window_style; }
LONG_PTR Window::ex_style() const { std::lock_guard<std::mutex> lock(m); return window_ex_style; }
int Window::alpha() const { std::lock_guard<std::mutex> lock(m); return window_alpha; }
bool Window::topmost() const { std::lock_guard<std::mutex> lock(m); return window_topmost; }
int Window::frame_refreshes() const { std::lock_guard<std::mutex> lock(m); return refreshes; }

HWND Window::handle() const {
    std::lock_guard<std::mutex> lock(m);
    return window_exists ? the_window : nullptr;
}

LONG Window::get_long(int index) const {
    std::lock_guard<std::mutex> lock(m);
    if (index == GWL_STYLE) return window_style;
    if (index == GWL_EXSTYLE) return static_cast<LONG>(window_ex_style);
    return 0;
}

void Window::set_long(int index, LONG_PTR value) {
    {
        std::lock_guard<std::mutex> lock(m);
        if (index == GWL_STYLE) window_style = static_cast<LONG>(value);
        if (index == GWL_EXSTYLE) window_ex_style = value;
    }
    note((index == GWL_STYLE ? "style " : "ex_style ") + hex(value));
}

void Window::set_alpha(int alpha) {
    {
        std::lock_guard<std::mutex> lock(m);
        window_alpha = alpha;
    }
    note("alpha " + std::to_string(alpha));
}

void Window::set_pos(HWND insert_after, UINT flags) {
    std::string what;
    {
        std::lock_guard<std::mutex> lock(m);
        if (insert_after == HWND_TOPMOST) {
            window_topmost = true;
            what = "topmost";
        } else if (insert_after == HWND_NOTOPMOST) {
            window_topmost = false;
            what = "not topmost";
        }
        if ((flags & SWP_FRAMECHANGED) != 0) {
            ++refreshes;
            what = "frame refresh";
        }
    }
    note("set_pos " + what + " flags " + hex(flags));
}

void Keys::reset() {
    std::lock_guard<std::mutex> lock(m);
    down_keys.clear();
    key_queries = 0;
}

void Keys::down(int vk) { std::lock_guard<std::mutex> lock(m); down_keys[vk] = true; }
void Keys::up(int vk) { std::lock_guard<std::mutex> lock(m); down_keys[vk] = false; }

void Keys::press(std::initializer_list<int> list, std::uint64_t hold_ms) {
    press_at(clock.now(), list, hold_ms);
}

void Keys::press_at(std::uint64_t t, std::initializer_list<int> list, std::uint64_t hold_ms) {
    std::vector<int> vks(list);
    clock.at(t, [vks] { for (int vk : vks) keys.down(vk); });
    clock.at(t + hold_ms, [vks] { for (int vk : vks) keys.up(vk); });
}

bool Keys::is_down(int vk) const {
    std::lock_guard<std::mutex> lock(m);
    auto it = down_keys.find(vk);
    return it != down_keys.end() && it->second;
}

int Keys::queries() const { std::lock_guard<std::mutex> lock(m); return key_queries; }
void Keys::count_query() { std::lock_guard<std::mutex> lock(m); ++key_queries; }

}  // namespace fake

HWND GetConsoleWindow() { return fake::window.handle(); }

LONG GetWindowLongA(HWND w, int index) {
    return (w != nullptr && w == fake::window.handle()) ? fake::window.get_long(index) : 0;
}

LONG SetWindowLongA(HWND w, int index, LONG value) {
    if (w == nullptr || w != fake::window.handle()) return 0;
    LONG old = fake::window.get_long(index);
    fake::window.set_long(index, value);
    return old;
}

LONG_PTR GetWindowLongPtrA(HWND w, int index) {
    if (w == nullptr || w != fake::window.handle()) return 0;
    return index == GWL_EXSTYLE ? fake::window.ex_style() : fake::window.get_long(index);
}

LONG_PTR SetWindowLongPtrA(HWND w, int index, LONG_PTR value) {
    if (w == nullptr || w != fake::window.handle()) return 0;
    LONG_PTR old = GetWindowLongPtrA(w, index);
    fake::window.set_long(index, value);
    return old;
}

BOOL SetLayeredWindowAttributes(HWND w, COLORREF, BYTE alpha, DWORD flags) {
    // Like Windows: only a window with the layered bit takes an opacity.
    if (w == nullptr || w != fake::window.handle() || (fake::window.ex_style() & WS_EX_LAYERED) == 0) return FALSE;
    if ((flags & LWA_ALPHA) != 0) fake::window.set_alpha(alpha);
    return TRUE;
}

BOOL SetWindowPos(HWND w, HWND insert_after, int, int, int, int, UINT flags) {
    if (w == nullptr || w != fake::window.handle()) return FALSE;
    fake::window.set_pos(insert_after, flags);
    return TRUE;
}

SHORT GetAsyncKeyState(int vk) {
    fake::keys.count_query();
    return fake::keys.is_down(vk) ? static_cast<SHORT>(-32768) : static_cast<SHORT>(0);
}
