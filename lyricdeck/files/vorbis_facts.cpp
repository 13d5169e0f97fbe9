// Facts of FLAC, Ogg Vorbis and Ogg Opus files: their Vorbis comments, and the length that
// FLAC's STREAMINFO or the granule position of an Ogg stream's last page tells.
#include <algorithm>

#include "fact_readers.h"
#include "vorbis_comments.h"

namespace {

void comment_facts(std::string_view body, SongFacts& facts) {
    for_each_comment(body, [&](std::string_view name, std::string_view value) {
        if (is_comment_name(name, "TITLE")) add_tag_text(facts.title, value);
        else if (is_comment_name(name, "ARTIST")) add_tag_text(facts.artist, value);
        else if (is_comment_name(name, "ALBUM")) add_tag_text(facts.album, value);
        else if (is_comment_name(name, "ALBUMARTIST")) add_tag_text(facts.album_artist, value);
        else if (is_comment_name(name, "TRACKNUMBER")) add_tag_track(facts, value);
    });
}

// The granule position of the last page of the stream `serial` that ends a packet, searched
// for backwards in a tail of `tail_size` bytes; nothing when no whole page lies there.
std::optional<std::uint64_t> last_granule(TagSource& in, std::string_view serial, std::uint64_t tail_size) {
    constexpr std::uint64_t no_packet_ends = ~std::uint64_t{0};
    const std::uint64_t size = in.size();
    const std::uint64_t from = size - std::min(size, tail_size);
    std::string tail;
    if (!in.read(from, size - from, tail)) return std::nullopt;
    for (std::size_t at = tail.rfind("OggS"); at != std::string::npos; at = at == 0 ? std::string::npos : tail.rfind("OggS", at - 1)) {
        if (tail.size() - at < 27 || tail[at + 4] != '\0' || tail.compare(at + 14, 4, serial) != 0) continue;
        const auto count = static_cast<unsigned char>(tail[at + 26]);
        if (tail.size() - at - 27 < count) continue;
        std::size_t body = 0;
        for (std::size_t i = 0; i < count; ++i) body += static_cast<unsigned char>(tail[at + 27 + i]);
        if (tail.size() - at - 27 - count < body) continue;  // cut off: an earlier page may be whole
        const std::uint64_t granule = read_le(tail, at + 6, 8);
        if (granule != no_packet_ends) return granule;
    }
    return std::nullopt;
}

}  // namespace

void flac_facts(TagSource& in, std::uint64_t at, SongFacts& facts) {
    constexpr unsigned stream_info = 0;
    constexpr unsigned comment_block = 4;
    std::string body;
    for_each_flac_block(in, at, [&](unsigned type, std::uint64_t body_at, std::uint64_t size) {
        if (type == stream_info && size >= 18 && in.read(body_at, 18, body)) {
            // Bits 80..99 hold the sample rate, 108..143 the count of samples.
            const std::uint64_t rate = read_be(body, 10, 3) >> 4;
            const std::uint64_t samples = read_be(body, 13, 5) & 0xFFFFFFFFFull;
            set_audio_length(facts, units_to_ms(samples, rate));
        } else if (type == comment_block) {
            if (in.read(body_at, size, body)) comment_facts(body, facts);
            return false;
        }
        return true;
    });
}

void ogg_facts(TagSource& in, SongFacts& facts) {
    const std::optional<OggHeaders> headers = ogg_headers(in);
    if (!headers) return;
    comment_facts(headers->comments, facts);
    const std::string& id = headers->identification;
    const bool opus = headers->codec == OggHeaders::opus;
    if (id.size() < (opus ? 12u : 16u)) return;
    const std::uint64_t rate = opus ? 48000 : read_le(id, 12, 4);
    const std::uint64_t pre_skip = opus ? read_le(id, 10, 2) : 0;
    // Most last pages are a few KiB; the largest a page can be is under 64 KiB.
    constexpr std::uint64_t short_tail = 8u << 10;
    constexpr std::uint64_t long_tail = (64u << 10) + 512;
    std::optional<std::uint64_t> granule = last_granule(in, headers->serial, short_tail);
    if (!granule && in.size() > short_tail) granule = last_granule(in, headers->serial, long_tail);
    if (granule && *granule > pre_skip) set_audio_length(facts, units_to_ms(*granule - pre_skip, rate));
}
