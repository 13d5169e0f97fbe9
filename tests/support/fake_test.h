// The fixture of every test on the fake platform: all fakes and the player's state reset,
// and a fresh temporary working directory for the files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake.h"

/// Puts every process-wide value of the player back to its start value.
void reset_player_state();

/// Writes `content` to `path` (relative to the current directory), bytes unchanged.
void write_file(const std::string& path, const std::string& content);

/// Writes "list3.txt" with one lyrics line and one media line per entry.
void write_playlist(const std::vector<std::pair<std::string, std::string>>& entries);

class FakeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string old_dir_;
    std::string dir_;
};
