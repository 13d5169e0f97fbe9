// The log file: bounded with one old file kept, and quiet where it cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_test.h"
#include "log_file.h"

namespace {

namespace fs = std::filesystem;

class LogFileTest : public FakeTest {};

// "2026-12-16 21:04:17.123 " before each line.
constexpr std::size_t stamp_size = 24;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(LogFileTest, RotatesBeforeTheBoundAndKeepsOneOldFile) {
    LogFile log("state/lyricdeck", log_file_name, log_file_bound);
    const fs::path old_file = "state/lyricdeck/lyricdeck.log.1";
    const std::string line(100, 'x');
    log.write(line);
    const std::uintmax_t entry = fs::file_size(log.path());
    // As many entries as fit within the bound: still one file.
    const std::uintmax_t fitting = log_file_bound / entry;
    for (std::uintmax_t i = 1; i < fitting; ++i) log.write(line);
    EXPECT_EQ(fs::file_size(log.path()), fitting * entry);
    EXPECT_FALSE(fs::exists(old_file));
    // The next one would pass it: the file becomes the old one and a new one starts.
    const std::string next(100, 'n');
    log.write(next);
    ASSERT_TRUE(fs::exists(old_file));
    EXPECT_EQ(fs::file_size(old_file), fitting * entry);
    EXPECT_EQ(read(log.path()).substr(stamp_size), next + "\n");
    // A second rotation replaces the old file: never more than two.
    for (std::uintmax_t i = 0; i < fitting; ++i) log.write(line);
    EXPECT_EQ(read(old_file).substr(stamp_size, next.size()), next);
    EXPECT_EQ(std::distance(fs::directory_iterator("state/lyricdeck"), fs::directory_iterator()), 2);
}

TEST_F(LogFileTest, KeepsEachEntryOnOneLineAndWithinFourKilobytes) {
    LogFile log("state", log_file_name, log_file_bound);
    log.write("open \"a\nb.wav\": cannot be decoded: missing\r\nplug-in");
    log.write(std::string(5000, 'y'));
    const std::string text = read(log.path());
    const std::size_t first_end = text.find('\n');
    ASSERT_NE(first_end, std::string::npos);
    EXPECT_EQ(text.substr(stamp_size, first_end - stamp_size), "open \"a b.wav\": cannot be decoded: missing  plug-in");
    EXPECT_EQ(text.size() - first_end - 1, stamp_size + 4096 + 1);
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeLeavesTheLogQuiet) {
    {
        std::ofstream file("state");
    }
    LogFile log("state/lyricdeck", log_file_name, log_file_bound);
    log.write("one");
    log.write("two");
    EXPECT_EQ(fs::file_size("state"), 0u);
    EXPECT_FALSE(fs::exists("state/lyricdeck"));
}

}  // namespace
