#include "media_commands.h"

#include <climits>
#include <cstdio>
#include <iostream>
#include <new>

#include "files/decimal.h"
#include "platform/seam.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

namespace {

constexpr UINT reply_capacity = 128;

MCIERROR send(const std::string& command) { return mciSendStringA(command.c_str(), nullptr, 0, nullptr); }

// What send_to_current answers for a text that does not fit its buffer; never sent.
constexpr MCIERROR text_too_long = 1;

MCIERROR send_fixed(const char* format, long long number = 0) { return send_to_current(format, nullptr, 0, number); }

// A status query of the current device; on success `value` holds the reply as a number (0 if
// it has no digits).
MCIERROR query(const char* format, long long& value) {
    char reply[reply_capacity] = {};
    MCIERROR result = send_to_current(format, reply, reply_capacity);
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

MCIERROR send_to_current(const char* format, char* reply, UINT reply_capacity, long long number) {
    char alias[32];
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        if (now_music_name.size() >= sizeof alias) return text_too_long;
        std::snprintf(alias, sizeof alias, "%s", now_music_name.c_str());
    }
    char command[96];
    const int size = std::snprintf(command, sizeof command, format, alias, number);
    if (size < 0 || static_cast<std::size_t>(size) >= sizeof command) return text_too_long;
    return mciSendStringA(command, reply, reply_capacity, nullptr);
}

bool MP3::play() {
    ++music_idx;
    const std::string alias = "music" + std::to_string(music_idx);
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        now_music_name = alias;
    }
    // A double quote would end the quoted path early and let the rest of the path rewrite the
    // command; no Windows file name contains one, so it can only be refused. A path whose
    // command does not fit in memory is refused as well.
    bool opened = false;
    if (pos.find('"') == std::string::npos) {
        try {
            opened = send("open \"" + pos + "\" type mpegvideo alias " + alias) == 0;
        } catch (const std::bad_alloc&) {
        }
    }
    if (!opened) {
        std::cerr << "无法打开文件！" << std::endl;
        return false;
    }
    if (send_fixed("play %s") != 0) {
        std::cerr << "无法播放文件！" << std::endl;
        close_alias(alias);
        return false;
    }
    return true;
}

long long get_length(MP3 mp) {
    long long length = 0;
    if (query("status \"%s\" length", length) != 0) {
        std::cout << "What fuck!\n" << mp.pos << std::flush;
        Sleep(10000);
        // The song then counts as over at once and the next entry follows.
        return 0;
    }
    return length;
}

long long getCurrentPlayTime() {
    long long position = 0;
    if (query("status %s position", position) != 0) {
        return never;
    }
    return position;
}

void pauseMP3() { send_fixed("pause %s"); }

void resumeMP3() {
    // A device that a seek left stopped rather than paused takes play, not resume.
    if (send_fixed("resume %s") != 0) send_fixed("play %s");
}

bool seekMP3(long long ms, bool playing) { return send_fixed(playing ? "play %s from %lld" : "seek %s to %lld", ms) == 0; }

void stopMP3() { send_fixed("close %s"); }

void close_alias(const std::string& alias) {
    // On the stack, as send_to_current: the track switch closes without the heap.
    char command[48];
    const int size = std::snprintf(command, sizeof command, "close %s", alias.c_str());
    if (size >= 0 && static_cast<std::size_t>(size) < sizeof command) mciSendStringA(command, nullptr, 0, nullptr);
}
