#include <gmock/gmock.h>

#include <filesystem>

#include "console/console_setup.h"
#include "console/window_watchers.h"
#include "fake_test.h"
#include "playback/startup.h"
#include "display/screen.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"
#include "playback/track_switch.h"

namespace {

using ::testing::ElementsAre;

class ConsoleWindow : public FakeTest {};

TEST_F(ConsoleWindow, StartUpShapesTheConsoleInOrderThenStartsTheWatchers) {
    fake::console.set_cursor({37, TRUE});
    write_file("list3.txt", "");
    fake::clock.end_at(1000);
    int code = -1;
    fake::run_until_end([&code] {
        code = run_player([](void (*body)()) {
            fake::note(body == updateConsoleBorder   ? "thread border"
                       : body == updateWindowonTop   ? "thread topmost"
                       : body == turn_nxt_music      ? "thread track switch"
                                                     : "thread unknown");
        });
    });
    EXPECT_THAT(fake::journal(),
                ElementsAre("ex_style 0x80100", "alpha 100", "run mode con: cols=45 lines=4", "code page 65001",
                            "cursor size 37 hidden", "thread border", "thread topmost", "thread track switch"));
    // The redraw after resizing and the clear before reading the playlist: blank, cursor home;
    // then the line that says why nothing plays.
    EXPECT_THAT(fake::console.transcript(),
                ElementsAre("text " + std::string(8, '\n'), "move 0,0", "text " + std::string(8, '\n'), "move 0,0",
                            "text " + std::string(8, '\n'), "move 0,1", "text    list3.txt 里没有歌曲！", "move 0,0"));
    EXPECT_EQ(fake::console.picture(), "\n   list3.txt 里没有歌曲！\n\n");
}

TEST_F(ConsoleWindow, PlaylistWithoutSongsSaysWhyInTheWindowAndKeepsItThroughCtrlM) {
    struct Case {
        const char* name;
        void (*make)();
        const char* line;
    };
    const Case cases[] = {
        {"missing", [] {}, "   无法打开 list3.txt！"},
        {"a folder", [] { std::filesystem::create_directory("list3.txt"); }, "   无法打开 list3.txt！"},
        {"one line only", [] { write_file("list3.txt", "a.lrc\n"); }, "   list3.txt 里没有歌曲！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {  // a fresh folder and player for every case
            TearDown();
            SetUp();
        }
        c.make();
        fake::keys.press_at(5000, {VK_CONTROL, 'M'}, 50);
        fake::clock.at(4000, [&c] { EXPECT_EQ(fake::console.picture(), "\n" + std::string(c.line) + "\n\n"); });
        fake::clock.end_at(10000);
        fake::run_until_end([] { run_player([](void (*body)()) { fake::spawn(body); }); });
        EXPECT_EQ(fake::console.picture(), "\n\n" + std::string(c.line) + "\n");
        EXPECT_TRUE(fake::media.commands().empty());
    }
}

TEST_F(ConsoleWindow, EmptyPlaylistSleepsLongThenReturnsZero) {
    write_file("list3.txt", "");
    fake::clock.end_at(100000000ull + 10000);
    int code = -1;
    bool returned = fake::run_until_end([&code] { code = run_player([](void (*)()) {}); });
    EXPECT_TRUE(returned);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fake::clock.now(), 100000000ull);
    EXPECT_TRUE(fake::media.commands().empty());
}

TEST_F(ConsoleWindow, HotkeysWorkWhileAnEmptyPlaylistIdles) {
    write_file("list3.txt", "");
    fake::keys.press_at(5000, {VK_CONTROL, 'T'}, 50);
    fake::keys.press_at(6000, {VK_CONTROL, 'M'}, 50);
    fake::clock.end_at(10000);
    fake::run_until_end([] { run_player([](void (*body)()) { fake::spawn(body); }); });
    EXPECT_TRUE(fake::window.topmost());
    EXPECT_EQ(Board_flag, 0);
    EXPECT_TRUE(fake::media.commands().empty());
}

TEST_F(ConsoleWindow, TransparencyUsesTheLowEightBitsAndKeepsOtherBits) {
    struct Case {
        int alpha;
        int shown;
    };
    for (Case c : {Case{100, 100}, Case{256, 0}, Case{-1, 255}, Case{255, 255}}) {
        SetWindowTransparency(c.alpha);
        EXPECT_EQ(fake::window.alpha(), c.shown) << c.alpha;
        EXPECT_EQ(fake::window.ex_style(), 0x100 | WS_EX_LAYERED);
    }
}

TEST_F(ConsoleWindow, NothingHappensWithoutAWindowOrConsole) {
    fake::window.reset(false);
    fake::console.set_output(fake::Console::Output::redirected);
    SetWindowTransparency(100);
    Hide_cursor();
    fake::console.set_output(fake::Console::Output::invalid);
    Hide_cursor();
    EXPECT_TRUE(fake::journal().empty());
    EXPECT_TRUE(fake::console.cursor().bVisible);
}

TEST_F(ConsoleWindow, ResizeRunsTheModeCommandEvenWhenItFails) {
    fake::set_command_result(1);
    S.print("kept");
    setConsoleSize(45, 4);
    setConsoleSize(-3, 0);
    EXPECT_THAT(fake::commands_run(), ElementsAre("mode con: cols=45 lines=4", "mode con: cols=-3 lines=0"));
    EXPECT_EQ(fake::console.picture(), "\n   kept\n\n");
}

// Drives a watcher cycle by cycle; gives the ticks (read at the start of a cycle) of the
// cycles that acted.
template <typename Watcher>
std::vector<std::uint64_t> accepted_cycles(Watcher& watcher, std::uint64_t until, int& actions,
                                           const std::function<int()>& count) {
    std::vector<std::uint64_t> ticks;
    while (fake::clock.now() < until) {
        const std::uint64_t tick = fake::clock.now();
        const int before = count();
        watcher.cycle();
        if (count() != before) ticks.push_back(tick);
    }
    actions = count();
    return ticks;
}

class WindowHotkeys : public FakeTest {
protected:
    void SetUp() override {
        FakeTest::SetUp();
        fake::clock.reset(100000);
    }
    int set_pos_calls() {
        int n = 0;
        for (const auto& line : fake::journal()) n += line.rfind("set_pos", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(WindowHotkeys, HeldCtrlTTogglesAtOnceAndThenEvery500Ms) {
    TopmostWatcher watcher;
    fake::keys.press_at(100000, {VK_CONTROL, 'T'}, 1100);
    int actions = 0;
    auto ticks = accepted_cycles(watcher, 102000, actions, [this] { return set_pos_calls(); });
    EXPECT_THAT(ticks, ElementsAre(100000, 100500, 101000));
    EXPECT_THAT(fake::journal(), ElementsAre("set_pos topmost flags 0x3", "set_pos not topmost flags 0x3",
                                             "set_pos topmost flags 0x3"));
    EXPECT_TRUE(fake::window.topmost());
}

TEST_F(WindowHotkeys, PressInsideTheLockOutIsIgnored) {
    TopmostWatcher watcher;
    fake::keys.press_at(100000, {VK_CONTROL, 'T'}, 30);
    fake::keys.press_at(100300, {VK_CONTROL, 'T'}, 30);
    fake::keys.press_at(100700, {VK_CONTROL, 'T'}, 30);
    int actions = 0;
    auto ticks = accepted_cycles(watcher, 101500, actions, [this] { return set_pos_calls(); });
    // The tick is read before the cycle's sleep, during which the keys went down.
    EXPECT_THAT(ticks, ElementsAre(100000, 100690));
}

TEST_F(WindowHotkeys, LetterOrCtrlAloneDoesNothingAndOtherModifiersDoNotMatter) {
    TopmostWatcher watcher;
    fake::keys.press_at(100000, {'T'}, 100);
    fake::keys.press_at(100200, {VK_CONTROL}, 100);
    fake::keys.press_at(100400, {VK_CONTROL, 0x10 /* Shift */, 'T'}, 30);
    int actions = 0;
    auto ticks = accepted_cycles(watcher, 101000, actions, [this] { return set_pos_calls(); });
    EXPECT_THAT(ticks, ElementsAre(100390));
}

TEST_F(WindowHotkeys, LockOutSurvivesTheTickWrap) {
    const std::uint64_t wrap = 1ull << 32;
    fake::clock.reset(wrap - 200);
    TopmostWatcher watcher;
    fake::keys.press_at(wrap - 200, {VK_CONTROL, 'T'}, 900);
    int actions = 0;
    auto ticks = accepted_cycles(watcher, wrap + 800, actions, [this] { return set_pos_calls(); });
    EXPECT_THAT(ticks, ElementsAre(wrap - 200, wrap + 300));
}

TEST_F(WindowHotkeys, TopmostRecordFlipsEvenWithoutAWindow) {
    fake::window.reset(false);
    TopmostWatcher watcher;
    fake::keys.press_at(100000, {VK_CONTROL, 'T'}, 30);
    fake::keys.press_at(100600, {VK_CONTROL, 'T'}, 30);
    fake::clock.at(100300, [] { fake::window.reset(true); });
    int actions = 0;
    accepted_cycles(watcher, 101000, actions, [this] { return set_pos_calls(); });
    // The first press found no window but still counted: the second one ends "topmost".
    EXPECT_THAT(fake::journal(), ElementsAre("set_pos not topmost flags 0x3"));
}

TEST_F(WindowHotkeys, TwoCtrlMGiveBackTheExactStyleAndMoveTheRows) {
    const LONG style = 0x16CF0004;  // visible, clipped, frame bits and one private bit
    fake::window.reset(true, style);
    for (const char* t : {"a", "b", "c"}) S.print(t);
    BorderWatcher watcher;
    fake::keys.press_at(100000, {VK_CONTROL, 'M'}, 30);
    fake::keys.press_at(100600, {VK_CONTROL, 'M'}, 30);

    fake::clock.end_at(100550);
    try {
        for (;;) watcher.cycle();
    } catch (const fake::End&) {
    }
    EXPECT_EQ(Board_flag, 0);
    EXPECT_EQ(fake::window.style(), 0x16000004);
    EXPECT_EQ(originalStyle, style);
    EXPECT_EQ(fake::window.frame_refreshes(), 1);
    EXPECT_EQ(fake::console.picture(), "\n   a\n   b\n   c");

    fake::clock.end_at(101200);
    try {
        for (;;) watcher.cycle();
    } catch (const fake::End&) {
    }
    EXPECT_EQ(Board_flag, 1);
    EXPECT_EQ(fake::window.style(), style);
    EXPECT_EQ(originalStyle, 0);
    EXPECT_EQ(fake::window.frame_refreshes(), 2);
    EXPECT_EQ(fake::console.picture(), "   a\n   b\n   c\n");
    EXPECT_THAT(fake::journal(), ElementsAre("style 0x16000004", "set_pos frame refresh flags 0x23", "style 0x16CF0004",
                                             "set_pos frame refresh flags 0x23"));
}

TEST_F(WindowHotkeys, WithoutAWindowCtrlMStillFlipsAndRedraws) {
    fake::window.reset(false);
    S.print("only");
    BorderWatcher watcher;
    std::vector<int> flags;
    std::vector<std::string> pictures;
    for (std::uint64_t t : {100000u, 100600u, 101200u}) {
        fake::keys.press_at(t, {VK_CONTROL, 'M'}, 30);
        fake::clock.at(t + 300, [&] {
            flags.push_back(Board_flag);
            pictures.push_back(fake::console.picture());
            EXPECT_EQ(originalStyle, 1);
        });
    }
    fake::clock.end_at(101600);
    try {
        for (;;) watcher.cycle();
    } catch (const fake::End&) {
    }
    EXPECT_THAT(flags, ElementsAre(0, 1, 0));
    EXPECT_THAT(pictures, ElementsAre("\n\n   only\n", "\n   only\n\n", "\n\n   only\n"));
}

}  // namespace
