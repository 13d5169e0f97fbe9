// The log under the user's state folder, as the XDG base directories place it.
#include <cstdlib>
#include <filesystem>

#include "log_file.h"
#include "platform/seam.h"

namespace {

// $XDG_STATE_HOME/lyricdeck, else ~/.local/state/lyricdeck; a relative XDG_STATE_HOME is to
// be ignored. Empty without a home: no log.
std::filesystem::path log_folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "lyricdeck";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "state" / "lyricdeck";
    return {};
}

}  // namespace

void log_line(std::string_view line) noexcept { write_process_log(log_folder, line); }
