#include <windows.h>

#include <string>

#include "user_folders.h"

namespace fs = std::filesystem;

namespace {

// %LOCALAPPDATA%, in its wide form so that any user name survives.
std::optional<fs::path> local_app_data() {
    wchar_t value[MAX_PATH * 2];
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", value, MAX_PATH * 2);
    if (size == 0 || size >= MAX_PATH * 2) return std::nullopt;
    return fs::path(std::wstring(value, size)) / L"lyricdeck";
}

}  // namespace

std::optional<fs::path> kept_lyrics_folder() {
    const std::optional<fs::path> base = local_app_data();
    if (!base) return std::nullopt;
    return *base / L"lyrics";
}

std::optional<fs::path> remembered_answers_file() {
    const std::optional<fs::path> base = local_app_data();
    if (!base) return std::nullopt;
    return *base / L"lrclib-answers.txt";
}
