// Legacy text on Windows: the system's ANSI code page, the encoding of a user's older files.
#include <windows.h>

#include <climits>

#include "legacy_text.h"

bool legacy_to_utf8(std::string_view bytes, std::string& out) {
    // With UTF-8 as the ANSI code page there is nothing older to read the bytes as.
    if (GetACP() == CP_UTF8 || bytes.empty() || bytes.size() > INT_MAX) return false;
    const int size = static_cast<int>(bytes.size());
    const int wide_size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (wide_size <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), wide_size);
    const int utf8_size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
    if (utf8_size <= 0) return false;
    std::string converted(static_cast<std::size_t>(utf8_size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, converted.data(), utf8_size, nullptr, nullptr);
    out = std::move(converted);
    return true;
}
