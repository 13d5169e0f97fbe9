#include <cstdlib>
#include <string>

#include "user_folders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* answers_name = "lrclib-answers.txt";

// $VARIABLE when it is an absolute path (relative ones are to be ignored), else $HOME/FALLBACK.
std::optional<fs::path> xdg_folder(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    if (set != nullptr && set[0] == '/') return fs::path(set);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return std::nullopt;
    return fs::path(home) / fallback;
}

}  // namespace

std::optional<fs::path> kept_lyrics_folder() {
    const std::optional<fs::path> data = xdg_folder("XDG_DATA_HOME", ".local/share");
    if (!data) return std::nullopt;
    return *data / "lyricdeck" / "lyrics";
}

std::optional<fs::path> remembered_answers_file() {
    const std::optional<fs::path> cache = xdg_folder("XDG_CACHE_HOME", ".cache");
    if (!cache) return std::nullopt;
    return *cache / "lyricdeck" / answers_name;
}
