#include "media_path.h"

#include <cctype>

namespace media_path {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool is_slash(char c) { return c == '\\' || c == '/'; }

bool is_url(const std::string& path) {
    const std::size_t colon = path.find("://");
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(path[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // A drive letter followed by "//" is a path, not a scheme.
    return colon > 1;
}

// Windows cuts a name at its first dot or colon and drops the blanks before the cut.
std::string device_stem(const std::string& path) {
    std::size_t start = path.size();
    while (start > 0 && !is_slash(path[start - 1])) --start;
    // "C:NUL" names NUL on drive C.
    if (start == 0 && path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) start = 2;
    std::string stem;
    for (std::size_t i = start; i < path.size() && path[i] != '.' && path[i] != ':'; ++i) stem += upper(path[i]);
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    return stem;
}

bool is_device_name(const std::string& stem) {
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

}  // namespace

Kind classify(const std::string& path) {
    if (is_url(path)) return Kind::url;
    if (path.size() >= 4 && is_slash(path[0]) && is_slash(path[1]) && path[2] == '.' && is_slash(path[3])) {
        return Kind::device;
    }
    return is_device_name(device_stem(path)) ? Kind::device : Kind::file;
}

}  // namespace media_path
