/*
 * Matches comment names regardless of ASCII case and gathers the first two header packets of an
 * Ogg stream. ogg_headers walks pages from the file's start and joins lacing segments into
 * packets. It keeps only pages of the first page's stream and stops at the second packet. The
 * first packet picks Vorbis or Opus, and with it the magic the second packet must carry.
 */
#include "vorbis_comments.h"

bool is_comment_name(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Only ASCII a to z are raised; `upper` is compared byte for byte, so it must already be
        // in capitals.
        const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
        if (c != upper[i]) return false;
    }
    return true;
}

std::optional<OggHeaders> ogg_headers(TagSource& in) {
    // Bounds the reads of a stream whose pages are many and tiny.
    constexpr int most_pages = 4096;
    OggHeaders found;
    std::string header;
    std::string segments;
    std::string data;
    std::string packet;
    int packets = 0;  // packets completed
    std::string_view comment_magic;
    std::uint64_t taken = 0;
    std::uint64_t at = 0;
    for (int pages = 0; pages < most_pages && in.read(at, 27, header); ++pages) {
        // Byte 4 is the page format version; anything but 0 ends the walk.
        if (header.compare(0, 4, "OggS") != 0 || header[4] != '\0') break;
        const auto count = static_cast<unsigned char>(header[26]);
        if (!in.read(at + 27, count, segments)) break;
        std::uint64_t size = 0;
        for (const char s : segments) size += static_cast<unsigned char>(s);
        at += 27 + count;
        // Pages of other streams woven in are passed over: the first page names the stream.
        if (found.serial.empty()) found.serial = header.substr(14, 4);
        if (header.compare(14, 4, found.serial) != 0) {
            at += size;
            continue;
        }
        taken += size;
        // taken counts only this stream's bytes, so the cap bounds the total read across all its
        // pages.
        if (taken > tag_read_cap || !in.read(at, size, data)) break;
        at += size;
        std::size_t from = 0;
        for (const char s : segments) {
            const auto length = static_cast<unsigned char>(s);
            packet.append(data, from, length);
            from += length;
            // A segment of 255 means the packet continues, possibly on the next page, since packet
            // is kept across pages.
            if (length == 255) continue;  // the packet goes on
            if (packets == 0) {
                if (packet.compare(0, 7, "\x01vorbis") == 0) {
                    comment_magic = "\x03vorbis";
                } else if (packet.compare(0, 8, "OpusHead") == 0) {
                    comment_magic = "OpusTags";
                    found.codec = OggHeaders::opus;
                } else {
                    return std::nullopt;
                }
                found.identification = std::move(packet);
            } else {
                if (packet.compare(0, comment_magic.size(), comment_magic) != 0) return std::nullopt;
                found.comments = packet.substr(comment_magic.size());
                found.end = at;
                return found;
            }
            ++packets;
            packet.clear();
        }
    }
    return std::nullopt;
}
