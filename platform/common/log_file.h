// The log that every run writes for a bug report: short lines in a bounded file under the
// user's state folder, never on the terminal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

/// The log's file name in its folder, and the size at which it is rotated.
constexpr char log_file_name[] = "lyricdeck.log";
constexpr std::uintmax_t log_file_bound = 1024 * 1024;

/// One log file, `name` in `folder`, with the previous one kept beside it as `name`.1. Lines
/// are appended and flushed one by one, each after a time stamp; before the file would grow
/// past `bound` bytes it becomes the previous one and a new file starts. Any thread.
/// A log that cannot be written (no folder, no right to write, a full disk) goes quiet for
/// the rest of the run: no retry, no message.
class LogFile {
public:
    LogFile(std::filesystem::path folder, std::string name, std::uintmax_t bound);

    /// Appends `line`: a line break inside it becomes a space, and it is cut at 4 KiB.
    void write(std::string_view line);

    /// The file written now.
    std::filesystem::path path() const { return folder_ / name_; }

private:
    /// Opens the file (m_ held); false when the log goes quiet.
    bool open();
    /// Moves the file to the previous one's place and starts a new one (m_ held).
    bool rotate();

    const std::filesystem::path folder_;
    const std::string name_;
    const std::uintmax_t bound_;
    std::mutex m_;
    // Guarded by m_.
    std::ofstream file_;
    std::uintmax_t size_ = 0;
    bool tried_ = false;
    bool quiet_ = false;
};

/// Appends `line` to the process's one log file, in the folder that `folder` names when first
/// called (empty: no log); what each system's log_line does. Any thread; never throws: a line
/// that does not fit in memory is lost.
void write_process_log(std::filesystem::path (*folder)(), std::string_view line) noexcept;
