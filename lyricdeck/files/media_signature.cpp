/*
 * Matches magic bytes at fixed offsets; a head too short for an offset never matches, so substr
 * never reads past it.
 */
#include "media_signature.h"

bool is_tagged_media(std::string_view head) {
    const auto starts = [&](std::size_t at, std::string_view magic) {
        return head.size() >= at + magic.size() && head.substr(at, magic.size()) == magic;
    };
    return starts(0, "ID3") || starts(0, "fLaC") || starts(0, "OggS") || starts(4, "ftyp") ||
           (starts(0, "RIFF") && starts(8, "WAVE"));
}
