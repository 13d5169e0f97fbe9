#include <windows.h>

#include <atomic>
#include <string>

#include "new_file.h"

namespace {

std::string words_of(DWORD error) {
    char text[256] = {};
    const DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text, nullptr);
    std::string words(text, size);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
    return words.empty() ? "error " + std::to_string(error) : words;
}

NewFile with_error(DWORD error) {
    const bool refused = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
    return {refused ? NewFileOutcome::cannot_write : NewFileOutcome::failed, words_of(error)};
}

}  // namespace

NewFile write_new_file(const std::filesystem::path& file, std::string_view text) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path temporary =
        file.parent_path() / (L"." + file.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(serial++) + L".part");
    const HANDLE out = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (out == INVALID_HANDLE_VALUE) return with_error(GetLastError());
    bool whole = true;
    while (whole && !text.empty()) {
        DWORD wrote = 0;
        const DWORD chunk = text.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(text.size());
        whole = WriteFile(out, text.data(), chunk, &wrote, nullptr) != 0 && wrote > 0;
        text.remove_prefix(wrote);
    }
    const DWORD write_error = GetLastError();
    if (CloseHandle(out) == 0 || !whole) {
        DeleteFileW(temporary.c_str());
        return with_error(write_error);
    }
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing name.
    if (MoveFileExW(temporary.c_str(), file.c_str(), 0) != 0) return {NewFileOutcome::written, {}};
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return {NewFileOutcome::exists, {}};
    return with_error(error);
}
