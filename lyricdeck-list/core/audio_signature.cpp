#include "audio_signature.h"

#include <array>

namespace {

// The ASF header object's GUID, as it is stored on disk.
constexpr std::string_view asf_header = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";

// Boxes that open MP4 files older than the `ftyp` box, or written by tools that put others first.
constexpr std::array<std::string_view, 6> mp4_first_boxes = {"ftyp", "moov", "mdat", "free", "skip", "wide"};

}  // namespace

bool starts_like_audio(std::string_view head) {
    const auto starts = [&](std::size_t at, std::string_view magic) {
        return head.size() >= at + magic.size() && head.substr(at, magic.size()) == magic;
    };
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    // Eleven set bits: the frame sync of MPEG audio and of ADTS.
    if (head.size() >= 2 && byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0) return true;
    if (starts(0, "ID3") || starts(0, "fLaC") || starts(0, "OggS") || starts(0, "ADIF") || starts(0, asf_header)) {
        return true;
    }
    if ((starts(0, "RIFF") || starts(0, "RF64")) && starts(8, "WAVE")) return true;
    for (std::string_view box : mp4_first_boxes) {
        if (starts(4, box)) return true;
    }
    return false;
}
