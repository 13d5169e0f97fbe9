#include "media_test_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

void put_le(std::string& out, unsigned long value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

std::string wav_bytes(int ms, int sample_rate) {
    const unsigned long samples = static_cast<unsigned long>(sample_rate) * static_cast<unsigned long>(ms) / 1000;
    const unsigned long data_size = samples * 2;
    std::string out = "RIFF";
    put_le(out, 36 + data_size, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, 1, 2);  // mono
    put_le(out, static_cast<unsigned long>(sample_rate), 4);
    put_le(out, static_cast<unsigned long>(sample_rate) * 2, 4);
    put_le(out, 2, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, data_size, 4);
    for (unsigned long i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const long sample = std::lround(2000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t));
        put_le(out, static_cast<unsigned long>(sample) & 0xffff, 2);
    }
    return out;
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

MCIERROR send(const std::string& command) { return mciSendStringA(command.c_str(), nullptr, 0, nullptr); }

std::optional<long long> status(const std::string& command) {
    char reply[128] = {};
    if (mciSendStringA(command.c_str(), reply, sizeof reply, nullptr) != 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long value = std::strtoll(reply, &end, 10);
    if (end == reply || *end != '\0') {
        ADD_FAILURE() << "reply is not a number: \"" << reply << "\"";
        return std::nullopt;
    }
    return value;
}

long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int thread_count() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') {
                ++count;
            }
        }
        closedir(dir);
    }
    return count;
}

long rss_kib() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    char name[] = "/tmp/media-stderr-XXXXXX";
    file_ = mkstemp(name);
    if (file_ >= 0) {
        unlink(name);
        saved_ = dup(2);
        dup2(file_, 2);
    }
}

StderrCapture::~StderrCapture() { finish(); }

std::string StderrCapture::finish() {
    if (saved_ < 0) {
        return {};
    }
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    std::string text;
    lseek(file_, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(file_, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(file_);
    file_ = -1;
    return text;
}

void MediaTest::SetUp() {
    PlatformParts parts;
    parts.media = true;
    start_platform(parts);
    char name[] = "/tmp/lyricdeck-media-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
}

void MediaTest::TearDown() {
    for (const std::string& alias : aliases_) {
        send("close " + alias);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string MediaTest::path(const std::string& name) const { return dir_ + "/" + name; }

MCIERROR MediaTest::open(const std::string& name, const std::string& alias) {
    aliases_.push_back(alias);
    return send("open \"" + path(name) + "\" type mpegvideo alias " + alias);
}

std::optional<long long> MediaTest::status_of(const std::string& alias, const std::string& item) {
    return status("status " + alias + " " + item);
}

bool MediaTest::wait_for_position(const std::string& alias, long long ms, long long timeout_ms) {
    return wait_until([&] { return status_of(alias, "position").value_or(-1) > ms; }, timeout_ms);
}
