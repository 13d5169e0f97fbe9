// The posix layer's window calls and key state against a real X server (started by
// x11_window_test.sh): a window of our own stands in for the terminal's.
// gtest first: Xlib's macros (None among them) would rewrite gtest's own names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "keyboard/x11_keymap.h"
#include "keyboard/x11_raw_keys.h"
#include "x11/x11_connection.h"
#include "platform/seam.h"

namespace {

// A second connection, as another program (the window manager) would see the window.
class Observer {
public:
    Observer() : display_(XOpenDisplay(nullptr)) {}
    ~Observer() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;
    Display* display() const { return display_; }

    // The 32-bit values of a property, or nothing when the window does not have it.
    std::optional<std::vector<unsigned long>> property(Window window, const char* name) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(display_, name, False);
        if (XGetWindowProperty(display_, window, atom, 0, 16, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) != Success ||
            type == None) {
            if (data != nullptr) XFree(data);
            return std::nullopt;
        }
        const long* values = reinterpret_cast<const long*>(data);
        std::vector<unsigned long> result;
        for (unsigned long i = 0; i < count; ++i) result.push_back(static_cast<unsigned long>(values[i]) & 0xFFFFFFFFul);
        XFree(data);
        return result;
    }

private:
    Display* display_;
};

Observer* observer = nullptr;
Window terminal = 0;

HWND handle_of(Window w) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w)); }

// The layer's key and window parts, started once a process (later calls change nothing).
void start_keys_and_window() {
    PlatformParts parts;
    parts.keys = parts.window = true;
    start_platform(parts);
}

// Makes a top-level window and names it in WINDOWID before the layer looks for one.
class TerminalWindow : public ::testing::Environment {
public:
    void SetUp() override {
        observer = new Observer;
        ASSERT_NE(observer->display(), nullptr) << "no X display; run through x11_window_test.sh";
        Display* d = observer->display();
        terminal = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 50, 0, 0, 0);
        XClassHint hint{const_cast<char*>("term"), const_cast<char*>("Term")};
        XSetClassHint(d, terminal, &hint);
        XSync(d, False);
        setenv("WINDOWID", std::to_string(terminal).c_str(), 1);
    }
    void TearDown() override {
        delete observer;
        observer = nullptr;
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TerminalWindow);

std::optional<std::vector<unsigned long>> opacity() { return observer->property(terminal, "_NET_WM_WINDOW_OPACITY"); }
std::optional<std::vector<unsigned long>> motif() { return observer->property(terminal, "_MOTIF_WM_HINTS"); }

// Each case starts from a framed, opaque window.
class WindowCalls : public ::testing::Test {
protected:
    void SetUp() override {
        start_keys_and_window();
        console = GetConsoleWindow();
        ASSERT_EQ(console, handle_of(terminal));
        SetWindowLongA(console, GWL_STYLE, 0x14CF0000);
        SetWindowPos(console, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
        SetWindowLongPtrA(console, GWL_EXSTYLE, 0);
    }
    HWND console = nullptr;
};

TEST_F(WindowCalls, StyleWordsReadBackExactlyAndSetReturnsThePrevious) {
    struct Case {
        int index;
        LONG value;
    };
    const Case cases[] = {
        {GWL_STYLE, 0x14CF0000}, {GWL_STYLE, 0x14000000},          {GWL_STYLE, static_cast<LONG>(0x80000000u)},
        {GWL_EXSTYLE, 0x80000},  {GWL_EXSTYLE, 0x80000 | 0x100},   {GWL_EXSTYLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " value " << std::hex << c.value);
        const LONG before = GetWindowLongA(console, c.index);
        EXPECT_EQ(SetWindowLongA(console, c.index, c.value), before);
        EXPECT_EQ(GetWindowLongA(console, c.index), c.value);
        EXPECT_EQ(GetWindowLongPtrA(console, c.index), static_cast<LONG_PTR>(c.value));
        EXPECT_EQ(SetWindowLongPtrA(console, c.index, c.value), static_cast<LONG_PTR>(c.value));
    }
    EXPECT_EQ(GetWindowLongA(console, -21), 0);
    EXPECT_EQ(SetWindowLongA(console, -21, 5), 0);
    EXPECT_EQ(GetWindowLongA(console, -21), 0);
}

TEST_F(WindowCalls, CallsOnAnyOtherWindowFailAndChangeNothing) {
    SetWindowLongPtrA(console, GWL_EXSTYLE, WS_EX_LAYERED);
    const HWND others[] = {nullptr, handle_of(terminal + 1), HWND_TOPMOST, handle_of(DefaultRootWindow(observer->display()))};
    for (HWND other : others) {
        SCOPED_TRACE(testing::Message() << "window " << other);
        EXPECT_EQ(GetWindowLongA(other, GWL_STYLE), 0);
        EXPECT_EQ(GetWindowLongPtrA(other, GWL_EXSTYLE), 0);
        EXPECT_EQ(SetWindowLongA(other, GWL_STYLE, 0), 0);
        EXPECT_EQ(SetWindowLongPtrA(other, GWL_EXSTYLE, 0), 0);
        EXPECT_EQ(SetLayeredWindowAttributes(other, 0, 100, LWA_ALPHA), FALSE);
        EXPECT_EQ(SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED), FALSE);
    }
    EXPECT_EQ(GetWindowLongA(console, GWL_STYLE), 0x14CF0000);
    EXPECT_EQ(GetWindowLongPtrA(console, GWL_EXSTYLE), WS_EX_LAYERED);
    EXPECT_EQ(opacity(), std::nullopt);
    EXPECT_EQ(motif(), std::nullopt);
}

TEST_F(WindowCalls, LayeredAlphaBecomesTheOpacityHint) {
    struct Case {
        BYTE alpha;
        unsigned long opacity;
    };
    const Case cases[] = {{0, 0}, {1, 0x01010101}, {100, 0x64646464}, {128, 0x80808080}, {255, 0xFFFFFFFF}};
    SetWindowLongPtrA(console, GWL_EXSTYLE, WS_EX_LAYERED);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << int{c.alpha});
        EXPECT_EQ(SetLayeredWindowAttributes(console, 0, c.alpha, LWA_ALPHA), TRUE);
        EXPECT_EQ(opacity(), std::vector<unsigned long>{c.opacity});
    }
}

TEST_F(WindowCalls, OpacityNeedsTheLayeredStyleAndGoesWithIt) {
    EXPECT_EQ(SetLayeredWindowAttributes(console, 0, 100, LWA_ALPHA), FALSE);
    EXPECT_EQ(opacity(), std::nullopt);
    SetWindowLongPtrA(console, GWL_EXSTYLE, WS_EX_LAYERED);
    ASSERT_EQ(SetLayeredWindowAttributes(console, 0, 100, LWA_ALPHA), TRUE);
    ASSERT_EQ(opacity(), std::vector<unsigned long>{0x64646464});
    SetWindowLongPtrA(console, GWL_EXSTYLE, 0);
    EXPECT_EQ(opacity(), std::nullopt);
}

TEST_F(WindowCalls, FrameFollowsTheCaptionAndThickFrameBitsWhenRefreshed) {
    struct Case {
        LONG style;
        bool framed;
    };
    const Case cases[] = {
        {0x14CF0000 & static_cast<LONG>(0xFF30FFFFu), false},  // what the player writes to hide it
        {0x14CF0000, true},
        {0x14000000, false},
        {0x14000000 | 0xC00000, true},   // caption only
        {0x14000000 | 0x40000, true},    // sizing border only
        {0x14000000 | 0x80000, false},   // system menu alone draws no frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style);
        SetWindowLongA(console, GWL_STYLE, c.style);
        ASSERT_EQ(SetWindowPos(console, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED), TRUE);
        if (c.framed) {
            EXPECT_EQ(motif(), std::nullopt);
        } else {
            EXPECT_EQ(motif(), (std::vector<unsigned long>{2, 0, 0, 0, 0}));
        }
    }
}

TEST_F(WindowCalls, StyleAloneChangesNoFrameUntilRefreshed) {
    SetWindowLongA(console, GWL_STYLE, 0x14000000);
    EXPECT_EQ(motif(), std::nullopt);
    SetWindowPos(console, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(motif(), std::nullopt);
}

TEST_F(WindowCalls, ShowingTheFrameAgainGivesBackTheWindowsOwnHint) {
    const Atom hints = XInternAtom(observer->display(), "_MOTIF_WM_HINTS", False);
    const long own[5] = {3, 1, 1, 0, 0};
    XChangeProperty(observer->display(), terminal, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(own), 5);
    XSync(observer->display(), False);
    SetWindowLongA(console, GWL_STYLE, 0x14000000);
    SetWindowPos(console, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
    EXPECT_EQ(motif(), (std::vector<unsigned long>{2, 0, 0, 0, 0}));
    SetWindowLongA(console, GWL_STYLE, 0x14CF0000);
    SetWindowPos(console, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
    EXPECT_EQ(motif(), (std::vector<unsigned long>{3, 1, 1, 0, 0}));
    XDeleteProperty(observer->display(), terminal, hints);
    XSync(observer->display(), False);
}

// Keys go down through the XTEST extension (xdotool), so the server's keymap changes and raw
// key events go out whichever window has the focus.
void xdotool(const std::string& arguments) { ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments; }

// The two ways the layer learns the keys: raw key events (what GetAsyncKeyState uses where the
// server has the X Input extension 2), and the keymap asked for at each poll (the fallback).
struct KeyReader {
    const char* name;
    bool (*down)(int vk);
};
bool by_events(int vk) { return (static_cast<unsigned>(GetAsyncKeyState(vk)) & 0x8000u) != 0; }
const KeyReader readers[] = {{"raw key events", by_events}, {"keymap", posix_x11::key_down}};

TEST(Keys, KeyIsDownExactlyWhileTheServerHoldsIt) {
    struct Case {
        const char* xdotool_key;
        int vk;
    };
    const Case cases[] = {{"Control_L", VK_CONTROL}, {"Control_R", VK_CONTROL}, {"Left", VK_LEFT},
                          {"Right", VK_RIGHT},       {"t", 'T'},                {"m", 'M'},
                          {"a", 'A'},                {"z", 'Z'}};
    start_keys_and_window();
    ASSERT_TRUE(posix_x11::available());
    ASSERT_TRUE(x11_raw_keys::active()) << "Xvfb offers the X Input extension 2";
    const int others[] = {VK_CONTROL, VK_LEFT, VK_RIGHT, 'A', 'M', 'T', 'Z'};
    for (const KeyReader& reader : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << reader.name << ": " << c.xdotool_key);
            xdotool(std::string("keydown ") + c.xdotool_key);
            // The event reaches the layer's reader thread, or the keymap read expires, within this.
            Sleep(20);
            for (int vk : others) EXPECT_EQ(reader.down(vk), vk == c.vk) << "vk " << vk;
            xdotool(std::string("keyup ") + c.xdotool_key);
            Sleep(20);
            // The first poll after a release may still count the key (it was down since the
            // poll before); the next must not.
            reader.down(c.vk);
            Sleep(20);
            EXPECT_FALSE(reader.down(c.vk));
        }
        EXPECT_FALSE(reader.down('1'));
        EXPECT_FALSE(reader.down(0));
    }
}

// A press that xdotool sends down and up back to back (no delay: 0 ms long) ends between two
// polls: each polling thread still sees it, for one poll.
TEST(Keys, ShortPressIsDownAtEachThreadsNextPollOnly) {
    start_keys_and_window();
    ASSERT_TRUE(x11_raw_keys::active());
    // Presses of the test before are past the latch's life by then.
    Sleep(150);
    struct Case {
        const char* keys;  // xdotool commands, sent back to back
        int sleep_ms;      // before the next poll
        bool seen;
    };
    const Case cases[] = {
        {"keydown --delay 0 t keyup --delay 0 t", 30, true},
        {"keydown --delay 0 ctrl keydown --delay 0 t keyup --delay 0 t keyup --delay 0 ctrl", 30, true},
        {"keydown --delay 0 t keyup --delay 0 t", 300, false},  // long past: no hotkey from an old press
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << ", poll after " << c.sleep_ms << " ms");
        const bool chord = std::string(c.keys).find("ctrl") != std::string::npos;
        EXPECT_FALSE(by_events('T'));
        xdotool(c.keys);
        Sleep(static_cast<DWORD>(c.sleep_ms));
        // One poll asks for Ctrl and then for the letter, as the window watchers do.
        EXPECT_EQ(by_events('T'), c.seen);
        EXPECT_EQ(by_events(VK_CONTROL), c.seen && chord);
        EXPECT_EQ(by_events('T'), c.seen);
        // Another watcher, polling on its own, sees the same press for itself.
        bool other_first = !c.seen;
        bool other_next = true;
        std::thread other([&] {
            other_first = by_events('T');
            Sleep(20);
            other_next = by_events('T');
        });
        other.join();
        EXPECT_EQ(other_first, c.seen);
        EXPECT_FALSE(other_next);
        EXPECT_FALSE(by_events('T'));
        EXPECT_FALSE(by_events(VK_CONTROL));
    }
}

// In a fresh process, so that the layer starts following the keys while one is already held:
// events only tell changes, and this key has none to tell.
TEST(KeysDeathTest, KeyHeldBeforeTheLayerStartsIsDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    xdotool("keydown t");
    EXPECT_EXIT(
        {
            start_keys_and_window();
            std::exit(x11_raw_keys::active() && by_events('T') && !by_events('M') ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    xdotool("keyup t");
}

// Each case runs in a fresh process: the layer looks for the console window once.
TEST(ConsoleWindowDeathTest, NoConsoleWindowWithoutAnExistingNamedWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* windowid;  // null: unset
        bool with_display;
    };
    const std::string real = std::to_string(terminal);
    const Case cases[] = {{nullptr, true}, {"", true},         {"junk", true},       {"0", true},
                          {"12abc", true}, {"0x1fffffe", true}, {"99999999999", true}, {real.c_str(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.windowid ? c.windowid : "(unset)") << (c.with_display ? "" : " no display"));
        EXPECT_EXIT(
            {
                if (c.windowid == nullptr) {
                    unsetenv("WINDOWID");
                } else {
                    setenv("WINDOWID", c.windowid, 1);
                }
                if (!c.with_display) unsetenv("DISPLAY");
                start_keys_and_window();
                const HWND w = GetConsoleWindow();
                const bool calls_fail = GetWindowLongA(w, GWL_STYLE) == 0 &&
                                        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) == FALSE;
                std::exit(w == nullptr && calls_fail ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
