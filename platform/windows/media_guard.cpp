// Media commands pass through here on their way to winmm. An open of a path that names no file
// to play (a device, a folder, a pipe) is refused as a missing file before it is sent: opening
// "COM1" would otherwise block the player for good.
#include <string>

#include "media_path.h"
#include "mci_command.h"
#include "platform/seam.h"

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
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

}  // namespace

MCIERROR lyricdeck_mciSendStringA(LPCSTR command, LPSTR reply, UINT capacity, HWND callback) {
    MciCommand parsed;
    if (command != nullptr && parse_mci_command(command, parsed) == 0 && parsed.verb == "open" &&
        names_no_file(parsed.path)) {
        return file_not_found;
    }
    return mciSendStringA(command, reply, capacity, callback);
}
