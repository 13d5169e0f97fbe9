#include "classic_console.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using classic_console::Started;
using classic_console::StartRequest;

struct Case {
    const char* what;
    const wchar_t* window_class;
    bool restarted;
    Started start_result;
    bool start_requested;
    bool end_here;
};

class ClassicConsoleDecision : public testing::TestWithParam<Case> {};

TEST_P(ClassicConsoleDecision, StartsOnceInAClassicHostOnlyFromAPseudoConsole) {
    const Case& c = GetParam();
    const classic_console::Inputs inputs{c.window_class, c.restarted, L"C:\\Windows\\System32",
                                         L"C:\\Music Player\\lyricdeck.exe", L"D:\\songs"};
    std::vector<StartRequest> starts;
    const auto decision = classic_console::decide(inputs, [&](const StartRequest& request) {
        starts.push_back(request);
        return c.start_result;
    });
    EXPECT_EQ(decision.start_requested, c.start_requested) << c.what;
    EXPECT_EQ(decision.end_here, c.end_here) << c.what;
    ASSERT_EQ(starts.size(), c.start_requested ? 1u : 0u) << c.what;
    if (!c.start_requested) return;
    EXPECT_EQ(starts[0].application, L"C:\\Windows\\System32\\conhost.exe");
    EXPECT_EQ(starts[0].command_line, L"\"C:\\Windows\\System32\\conhost.exe\" \"C:\\Music Player\\lyricdeck.exe\"");
    EXPECT_EQ(starts[0].folder, L"D:\\songs");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassicConsoleDecision,
    testing::Values(
        Case{"pseudo console, started", L"PseudoConsoleWindow", false, Started::running, true, true},
        Case{"pseudo console, start refused: carry on", L"PseudoConsoleWindow", false, Started::refused, true, false},
        Case{"classic console", L"ConsoleWindowClass", false, Started::running, false, false},
        Case{"no console window", L"", false, Started::running, false, false},
        Case{"already restarted, pseudo console", L"PseudoConsoleWindow", true, Started::running, false, false},
        Case{"already restarted, classic console", L"ConsoleWindowClass", true, Started::running, false, false},
        Case{"class differs in case only", L"pseudoconsolewindow", false, Started::running, false, false}));

TEST(ClassicConsoleHost, IsFoundInASystemFolderGivenWithItsEndingBackslash) {
    const classic_console::Inputs inputs{L"PseudoConsoleWindow", false, L"C:\\Windows\\System32\\", L"C:\\p.exe",
                                         L"C:\\"};
    const auto decision = classic_console::decide(inputs, [](const StartRequest&) { return Started::refused; });
    EXPECT_EQ(decision.request.application, L"C:\\Windows\\System32\\conhost.exe");
}

}  // namespace
