#include <windows.h>

#include <climits>

#include "name_key.h"

namespace {

std::wstring wide(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), n);
    return out;
}

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::string name_key(std::string_view name) {
    std::wstring text = wide(name);
    if (text.empty()) return std::string(name);
    const int size = static_cast<int>(text.size());
    const int room = NormalizeString(NormalizationC, text.data(), size, nullptr, 0);
    if (room > 0) {
        std::wstring normalised(static_cast<std::size_t>(room), L'\0');
        const int n = NormalizeString(NormalizationC, text.data(), size, normalised.data(), room);
        if (n > 0) text.assign(normalised.data(), static_cast<std::size_t>(n));
    }
    // Upper case without a locale's special rules, as the file system's own table folds names.
    const int folded = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr, 0);
    if (folded > 0) {
        std::wstring upper(static_cast<std::size_t>(folded), L'\0');
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()), upper.data(),
                      folded, nullptr, nullptr, 0);
        text = std::move(upper);
    }
    return utf8(text);
}
