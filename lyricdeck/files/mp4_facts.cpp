// Facts of MP4 (M4A) files: the iTunes items in moov/udta/meta/ilst, and the length that the
// movie header tells, or else the sound track's media header. Only the boxes that hold them
// are read, wherever moov stands.
#include <algorithm>
#include <string>

#include "byte_order.h"
#include "fact_readers.h"
#include "mp4_boxes.h"
#include "platform/text_decoding.h"

namespace {

// The values of one item's data boxes (type, locale, then the value).
template <class Take>
void for_each_value(TagSource& in, Mp4Box item, Take&& take) {
    std::string data;
    for_each_box(in, item.body, item.end, [&](std::string_view type, Mp4Box box) {
        if (type == "data" && box.end - box.body >= 8 && in.read(box.body, box.end - box.body, data)) {
            take(read_be(data, 0, 4) & 0xFFFFFF, std::string_view(data).substr(8));
        }
        return true;
    });
}

void add_item_text(TagSource& in, Mp4Box item, FactText& field) {
    constexpr std::uint64_t utf8 = 1;
    constexpr std::uint64_t utf16 = 2;
    for_each_value(in, item, [&](std::uint64_t type, std::string_view value) {
        if (type == utf8) add_tag_text(field, value);
        else if (type == utf16) add_tag_text(field, utf16_units_to_utf8(value, true));
    });
}

void item_facts(TagSource& in, Mp4Box ilst, SongFacts& facts) {
    for_each_box(in, ilst.body, ilst.end, [&](std::string_view type, Mp4Box item) {
        if (type == "\xA9nam") add_item_text(in, item, facts.title);
        else if (type == "\xA9" "ART") add_item_text(in, item, facts.artist);
        else if (type == "\xA9" "alb") add_item_text(in, item, facts.album);
        else if (type == "aART") add_item_text(in, item, facts.album_artist);
        else if (type == "trkn") {
            // Two bytes of nothing, the track, then the count of tracks.
            for_each_value(in, item, [&](std::uint64_t, std::string_view value) {
                if (value.size() >= 4) add_tag_track(facts, read_be(value, 2, 2));
            });
        }
        return true;
    });
}

// The length in ms that a movie or media header (mvhd, mdhd) tells: version 0 has 32-bit
// times, version 1 64-bit ones.
std::uint64_t header_length(TagSource& in, const std::optional<Mp4Box>& header) {
    std::string body;
    if (!header || !in.read(header->body, std::min<std::uint64_t>(32, header->end - header->body), body) || body.empty()) {
        return 0;
    }
    const bool wide = body[0] == 1;
    if (body.size() < (wide ? 32u : 20u)) return 0;
    const std::uint64_t scale = read_be(body, wide ? 20 : 12, 4);
    const std::uint64_t duration = read_be(body, wide ? 24 : 16, wide ? 8 : 4);
    const bool unknown = duration == (wide ? ~std::uint64_t{0} : 0xFFFFFFFFu);
    return unknown ? 0 : units_to_ms(duration, scale);
}

// The length of the first sound track, from its media header.
std::uint64_t sound_track_length(TagSource& in, Mp4Box moov) {
    std::uint64_t ms = 0;
    std::string handler;
    for_each_box(in, moov.body, moov.end, [&](std::string_view type, Mp4Box trak) {
        if (type != "trak") return true;
        const std::optional<Mp4Box> mdia = find_box(in, trak.body, trak.end, "mdia");
        if (!mdia) return true;
        const std::optional<Mp4Box> hdlr = find_box(in, mdia->body, mdia->end, "hdlr");
        // Version and flags, a predefined word, then the handler's type.
        if (!hdlr || hdlr->end - hdlr->body < 12 || !in.read(hdlr->body + 8, 4, handler) || handler != "soun") return true;
        ms = header_length(in, find_box(in, mdia->body, mdia->end, "mdhd"));
        return false;
    });
    return ms;
}

}  // namespace

void mp4_facts(TagSource& in, SongFacts& facts) {
    const std::optional<Mp4Box> moov = find_box(in, 0, in.size(), "moov");
    if (!moov) return;
    if (const std::optional<Mp4Box> ilst = find_path(in, *moov, {"udta", "meta", "ilst"})) item_facts(in, *ilst, facts);
    std::uint64_t ms = header_length(in, find_box(in, moov->body, moov->end, "mvhd"));
    if (ms == 0) ms = sound_track_length(in, *moov);
    set_audio_length(facts, ms);
}
