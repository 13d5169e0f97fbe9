#include "wide_path.h"

#include <windows.h>

#include <climits>

namespace {

// Empty when `text` is not valid in `code_page` (with MB_ERR_INVALID_CHARS) or too long.
std::wstring widen(const std::string& text, UINT code_page, DWORD flags) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(code_page, flags, text.data(), size, &out[0], wide);
    return out;
}

bool exists(const std::wstring& path) { return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool has_non_ascii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

std::wstring wide_path(const std::string& path) {
    const std::wstring as_utf8 = widen(path, CP_UTF8, MB_ERR_INVALID_CHARS);
    if (!has_non_ascii(path)) return as_utf8;
    const std::wstring as_ansi = widen(path, CP_ACP, 0);
    if (as_utf8.empty()) return as_ansi;
    return exists(as_utf8) || !exists(as_ansi) ? as_utf8 : as_ansi;
}
