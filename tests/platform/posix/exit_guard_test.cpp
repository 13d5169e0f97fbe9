// The exit guard on the ways out that the player cannot see coming: an uncaught exception and
// abort(). Each runs in a child process (a death test), whose give-back leaves its mark on
// standard error before the process ends by SIGABRT.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "exit/exit_guard.h"

namespace {

void mark_given_back() {
    constexpr char mark[] = "given back\n";
    const ssize_t written = write(STDERR_FILENO, mark, sizeof mark - 1);
    (void)written;
}

void arm_with_mark() {
    exit_guard::enlist(exit_guard::Stage::terminal_settings, mark_given_back);
    exit_guard::arm();
}

TEST(ExitGuardDeathTest, UncaughtExceptionGivesBackThenEndsByAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            arm_with_mark();
            // On a thread of its own: the death test would catch it on this one.
            std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
        },
        testing::KilledBySignal(SIGABRT), "given back");
}

TEST(ExitGuardDeathTest, AbortGivesBackThenEndsByAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            arm_with_mark();
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "given back");
}

}  // namespace
