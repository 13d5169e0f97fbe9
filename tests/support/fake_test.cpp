#include "fake_test.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "display/screen.h"
#include "playback/player_requests.h"
#include "playback/transport.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

void reset_player_state() {
    T = Song_List{};
    now_lrc = LRC{};
    now_music_name.clear();
    music_idx = 0;
    length_of_music = 0;
    Rebuild = false;
    display_stop_tag = false;
    S = Screen{};
    Board_flag = 1;
    originalStyle = 0;
    forget_player_requests();
    transport_song_started();
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

void write_playlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    for (const auto& [lyrics, media] : entries) {
        text += lyrics + "\n" + media + "\n";
    }
    write_file("list3.txt", text);
}

void FakeTest::SetUp() {
    fake::reset_all();
    reset_player_state();
    old_dir_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "lyricdeck-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        FAIL() << "cannot make a temporary directory";
    }
    dir_ = pattern;
    std::filesystem::current_path(dir_);
}

void FakeTest::TearDown() {
    fake::console.release();
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}
