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

void log_line(std::string_view line) noexcept { write_process_log(log_folder, line); }
