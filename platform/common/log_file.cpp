#include "log_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace {

// A line longer than this is cut, so that one line never takes the file past its bound.
constexpr std::size_t longest_line = 4096;

// Local wall-clock time to the millisecond, which is what a user compares with their memory.
std::string time_stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char text[40] = "";
    // localtime's shared result is used under the log's lock only.
    if (const std::tm* local = std::localtime(&seconds)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    char with_ms[48];
    std::snprintf(with_ms, sizeof with_ms, "%s.%03d ", text, static_cast<int>(ms));
    return with_ms;
}

}  // namespace

LogFile::LogFile(std::filesystem::path folder, std::string name, std::uintmax_t bound)
    : folder_(std::move(folder)), name_(std::move(name)), bound_(bound) {}

bool LogFile::open() {
    tried_ = true;
    std::error_code error;
    if (folder_.empty()) return false;
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    file_.open(path(), std::ios::binary | std::ios::app);
    if (!file_) return false;
    const std::uintmax_t size = std::filesystem::file_size(path(), error);
    size_ = error ? 0 : size;
    return true;
}

bool LogFile::rotate() {
    file_.close();
    std::filesystem::path previous = path();
    previous += ".1";
    std::error_code error;
    // Removed first: renaming onto an existing file fails on Windows.
    std::filesystem::remove(previous, error);
    std::filesystem::rename(path(), previous, error);
    if (error) return false;
    file_.open(path(), std::ios::binary | std::ios::trunc);
    size_ = 0;
    return static_cast<bool>(file_);
}

void LogFile::write(std::string_view line) {
    std::string text(line.substr(0, longest_line));
    // Not into the middle of a UTF-8 sequence.
    if (text.size() < line.size()) {
        while (!text.empty() && (static_cast<unsigned char>(line[text.size()]) & 0xC0) == 0x80) text.pop_back();
    }
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::lock_guard<std::mutex> lock(m_);
    if (quiet_) return;
    const std::string entry = time_stamp() + text + "\n";
    if (!tried_ && !open()) {
        quiet_ = true;
        return;
    }
    if (size_ > 0 && size_ + entry.size() > bound_ && !rotate()) {
        quiet_ = true;
        return;
    }
    file_.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    file_.flush();
    if (!file_) {
        quiet_ = true;
        return;
    }
    size_ += entry.size();
}

void write_process_log(std::filesystem::path (*folder)(), std::string_view line) noexcept {
    try {
        // Never destroyed: lines come from detached threads and from the exit path.
        static LogFile* const log = new LogFile(folder(), log_file_name, log_file_bound);
        log->write(line);
    } catch (...) {
        // Out of memory: the line is lost, the player goes on.
    }
}
