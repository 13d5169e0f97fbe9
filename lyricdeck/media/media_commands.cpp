#include "media_commands.h"

#include <climits>
#include <iostream>

#include "files/decimal.h"
#include "platform/seam.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

namespace {

constexpr UINT reply_capacity = 128;

MCIERROR send(const std::string& command) { return mciSendStringA(command.c_str(), nullptr, 0, nullptr); }

// A status query; on success `value` holds the reply as a number (0 if it has no digits).
MCIERROR query(const std::string& command, long long& value) {
    char reply[reply_capacity] = {};
    MCIERROR result = mciSendStringA(command.c_str(), reply, reply_capacity, nullptr);
    if (result == 0) {
        value = read_decimal(reply, LLONG_MIN, LLONG_MAX).value_or(0);
    }
    return result;
}

}  // namespace

std::string current_alias() {
    std::lock_guard<std::mutex> lock(state_mutex);
    return now_music_name;
}

bool MP3::play() {
    ++music_idx;
    const std::string alias = "music" + std::to_string(music_idx);
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        now_music_name = alias;
    }
    // A double quote would end the quoted path early and let the rest of the path rewrite the
    // command; no Windows file name contains one, so it can only be refused.
    if (pos.find('"') != std::string::npos || send("open \"" + pos + "\" type mpegvideo alias " + alias) != 0) {
        std::cerr << "无法打开文件！" << std::endl;
        return false;
    }
    if (send("play " + alias) != 0) {
        std::cerr << "无法播放文件！" << std::endl;
        close_alias(alias);
        return false;
    }
    return true;
}

long long get_length(MP3 mp) {
    long long length = 0;
    if (query("status \"" + current_alias() + "\" length", length) != 0) {
        std::cout << "What fuck!\n" << mp.pos << std::flush;
        Sleep(10000);
        // The song then counts as over at once and the next entry follows.
        return 0;
    }
    return length;
}

long long getCurrentPlayTime() {
    long long position = 0;
    if (query("status " + current_alias() + " position", position) != 0) {
        return never;
    }
    return position;
}

void pauseMP3() { send("pause " + current_alias()); }

void resumeMP3() {
    const std::string alias = current_alias();
    // A device that a seek left stopped rather than paused takes play, not resume.
    if (send("resume " + alias) != 0) send("play " + alias);
}

bool seekMP3(long long ms, bool playing) {
    const std::string alias = current_alias();
    return send(playing ? "play " + alias + " from " + std::to_string(ms) : "seek " + alias + " to " + std::to_string(ms)) == 0;
}

void stopMP3() { close_alias(current_alias()); }

void close_alias(const std::string& alias) { send("close " + alias); }
