#include "id3_frames.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t header_size = 10;

std::uint32_t be(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A 28-bit size in four bytes of seven bits; nothing when a top bit is set.
std::optional<std::uint32_t> syncsafe(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(b[at + i]);
        if (byte & 0x80) return std::nullopt;
        v = v << 7 | byte;
    }
    return v;
}

// Undoes unsynchronisation in place (each 0xFF 0x00 pair was 0xFF alone); gives the new length.
std::size_t resynchronise(char* bytes, std::size_t n) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        bytes[out++] = bytes[i];
        if (bytes[i] == '\xFF' && i + 1 < n && bytes[i + 1] == '\0') ++i;
    }
    return out;
}

bool frame_id_valid(std::string_view id) {
    for (const char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The v2.2 frames that readers look for, by their later names.
constexpr std::pair<std::string_view, std::string_view> v22_names[] = {
    {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"},
    {"TP4", "TPE4"}, {"TCM", "TCOM"}, {"TAL", "TALB"}, {"TRK", "TRCK"}, {"TPA", "TPOS"}, {"TYE", "TYER"},
    {"TCO", "TCON"}, {"TLE", "TLEN"}, {"TXX", "TXXX"}, {"COM", "COMM"}, {"ULT", "USLT"}, {"SLT", "SYLT"},
    {"PIC", "APIC"},
};

std::string_view normal_id(std::string_view id) {
    if (id.size() != 3) return id;
    for (const auto& [old_name, name] : v22_names) {
        if (id == old_name) return name;
    }
    return id;
}

// Visits the frames in `tag[at..]` (a tag's bytes, whole-tag unsynchronisation undone).
void walk_frames(std::string& tag, std::size_t at, const Id3Header& header, const Id3FrameVisitor& visit) {
    const int version = header.version;
    const std::size_t frame_header = version == 2 ? 6 : 10;
    for (int frames = 0; frames < id3_most_frames && tag.size() - at >= frame_header; ++frames) {
        const std::string_view head(tag.data() + at, frame_header);
        const std::string_view id = head.substr(0, version == 2 ? 3 : 4);
        if (id[0] == '\0' || !frame_id_valid(id)) break;  // padding, or no frame
        std::uint32_t size = 0;
        if (version == 2) {
            size = be(head, 3, 3);
        } else if (version == 3) {
            size = be(head, 4, 4);
        } else if (const auto safe = syncsafe(head, 4)) {
            size = *safe;
        } else {
            break;
        }
        at += frame_header;
        if (size > tag.size() - at) break;  // a frame larger than its tag
        char* body = tag.data() + at;
        std::size_t length = size;
        at += size;
        if (version == 3) {
            const auto flags = static_cast<unsigned char>(head[9]);
            if (flags & 0xC0) continue;  // compressed or encrypted
            const std::size_t group = std::min<std::size_t>(flags & 0x20 ? 1 : 0, length);
            body += group;
            length -= group;
        } else if (version == 4) {
            const auto flags = static_cast<unsigned char>(head[9]);
            if (flags & 0x0C) continue;  // compressed or encrypted
            const std::size_t extra = std::min<std::size_t>((flags & 0x40 ? 1 : 0) + (flags & 0x01 ? 4 : 0), length);
            body += extra;
            length -= extra;
            // Each frame's bytes are visited once, so they are resynchronised where they lie.
            if ((header.flags & 0x80) || (flags & 0x02)) length = resynchronise(body, length);
        }
        if (!visit(Id3Frame{normal_id(id), version, std::string_view(body, length)})) break;
    }
}

}  // namespace

std::optional<Id3Header> id3_header(TagSource& in, std::uint64_t at, std::uint64_t end) {
    std::string bytes;
    if (end < at || end - at < header_size || !in.read(at, header_size, bytes)) return std::nullopt;
    if (bytes.compare(0, 3, "ID3") != 0) return std::nullopt;
    Id3Header header;
    header.version = static_cast<unsigned char>(bytes[3]);
    header.flags = static_cast<unsigned char>(bytes[5]);
    const std::optional<std::uint32_t> size = syncsafe(bytes, 6);
    if (header.version < 2 || header.version > 4 || !size) return std::nullopt;
    // A tag cut off by the end of the file or of its chunk holds nothing.
    if (*size > end - at - header_size) return std::nullopt;
    header.size = *size;
    header.length = header_size + header.size + (header.version == 4 && (header.flags & 0x10) ? header_size : 0);
    return header;
}

bool walk_id3_frames(TagSource& in, std::uint64_t at, std::uint64_t end, const Id3FrameVisitor& visit) {
    const std::optional<Id3Header> header = id3_header(in, at, end);
    // v2.2 named a compression flag but never a scheme.
    if (!header || header->size > tag_read_cap || (header->version == 2 && (header->flags & 0x40))) return false;
    std::string tag;
    if (!in.read(at + header_size, header->size, tag)) return false;
    // Before v2.4 unsynchronisation covers the whole tag, frame headers included.
    if (header->version < 4 && (header->flags & 0x80)) tag.resize(resynchronise(tag.data(), tag.size()));
    std::size_t frames = 0;
    if (header->version >= 3 && (header->flags & 0x40)) {
        if (tag.size() < 4) return false;
        // v2.3 counts the bytes after the size, v2.4 the whole extended header.
        std::uint64_t length = 0;
        if (header->version == 3) {
            length = std::uint64_t{be(tag, 0, 4)} + 4;
        } else if (const auto safe = syncsafe(tag, 0)) {
            length = *safe;
        }
        if (length < 4 || length > tag.size()) return false;
        frames = static_cast<std::size_t>(length);
    }
    walk_frames(tag, frames, *header, visit);
    return true;
}
