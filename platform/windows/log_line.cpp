// The log under the user's local application data, where Windows programs keep their state.
#include <cstdlib>
#include <filesystem>

#include "log_file.h"
#include "platform/seam.h"

namespace {

// %LOCALAPPDATA%\lyricdeck, read as UTF-16 so that a user name beyond ASCII still finds it.
// Empty without that folder: no log.
std::filesystem::path log_folder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || local[0] == L'\0') return {};
    return std::filesystem::path(local) / L"lyricdeck";
}

}  // namespace

void log_line(const std::string& line) noexcept {
    try {
        // Never destroyed: lines come from detached threads and from the exit path.
        static LogFile* const log = new LogFile(log_folder(), log_file_name, log_file_bound);
        log->write(line);
    } catch (...) {
        // Out of memory: the line is lost, the player goes on.
    }
}
