// Media commands pass through here on their way to winmm. An open of a path that names no file
// to play (a device, a folder, a pipe) is refused as a missing file before it is sent: opening
// "COM1" would otherwise block the player for good. An open of a path beyond ASCII goes out as
// a wide command, so that a list saved as UTF-8 plays whatever the system's code page.
#include <string>

#include "media_path.h"
#include "mci_command.h"
#include "platform/seam.h"
#include "wide_path.h"

// The seam header points the programs' calls here; this file calls the real one.
#undef mciSendStringA

namespace {

constexpr MCIERROR file_not_found = MCIERR_FILE_NOT_FOUND;

bool names_no_file(const std::string& path) {
    switch (media_path::classify(path)) {
        case media_path::Kind::url:
            return false;
        case media_path::Kind::device:
            return true;
        case media_path::Kind::file:
            break;
    }
    const std::wstring wide = wide_path(path);
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

// Each song's open goes into the log with its result, in winmm's words when it failed.
MCIERROR logged_open(const std::string& path, MCIERROR result) {
    std::string line = "open \"" + path + "\": ";
    char text[256] = "";
    if (result == 0) {
        line += "opened";
    } else {
        line += "error " + std::to_string(result);
        if (mciGetErrorStringA(result, text, sizeof text)) line += std::string(": ") + text;
    }
    log_line(line);
    return result;
}

MCIERROR open_file(const MciCommand& parsed, LPCSTR command, LPSTR reply, UINT capacity, HWND callback) {
    if (names_no_file(parsed.path)) return file_not_found;
    const std::string text = command;
    const std::size_t at = text.find('"');
    if (reply != nullptr || !has_non_ascii(parsed.path) || at == std::string::npos ||
        text.compare(at + 1, parsed.path.size(), parsed.path) != 0) {
        return mciSendStringA(command, reply, capacity, callback);
    }
    // The rest of the command is ASCII: only the path needs reading in its own encoding.
    const std::wstring path = wide_path(parsed.path);
    if (path.empty()) return file_not_found;
    const std::string after = text.substr(at + 1 + parsed.path.size());
    const std::wstring wide = std::wstring(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at + 1)) + path +
                              std::wstring(after.begin(), after.end());
    return mciSendStringW(wide.c_str(), nullptr, 0, callback);
}

}  // namespace

MCIERROR lyricdeck_mciSendStringA(LPCSTR command, LPSTR reply, UINT capacity, HWND callback) {
    MciCommand parsed;
    if (command == nullptr || parse_mci_command(command, parsed) != 0 || parsed.verb != "open") {
        return mciSendStringA(command, reply, capacity, callback);
    }
    return logged_open(parsed.path, open_file(parsed, command, reply, capacity, callback));
}
