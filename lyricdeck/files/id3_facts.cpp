// Facts in ID3 tags: the text frames of ID3v2.2, v2.3 and v2.4 (TIT2, TPE1, TALB, TPE2, TRCK;
// v2.2's under those names), v2.4's lists of values joined, and the fixed fields of ID3v1.
#include "fact_readers.h"
#include "id3_frames.h"
#include "tag_text.h"

namespace {

constexpr std::size_t id3v1_size = 128;

// A text frame: an encoding byte, then one value, or in v2.4 several, each ended by a NUL.
void add_values(std::string_view body, FactText& field) {
    if (body.empty() || static_cast<unsigned char>(body[0]) > 3) return;
    const auto encoding = static_cast<Id3Encoding>(body[0]);
    body.remove_prefix(1);
    bool big_endian = false;
    while (!body.empty()) add_tag_text(field, take_id3_string(body, encoding, big_endian));
}

// An ID3v1 field: its bytes up to the first NUL.
std::string_view v1_field(std::string_view tag, std::size_t at, std::size_t size) {
    const std::string_view field = tag.substr(at, size);
    return field.substr(0, field.find('\0'));
}

}  // namespace

std::uint64_t id3v2_facts(TagSource& in, std::uint64_t at, std::uint64_t end, SongFacts& facts) {
    const std::optional<Id3Header> header = id3_header(in, at, end);
    if (!header) return at;
    const auto fact_frame = [](std::string_view id) {
        return id == "TIT2" || id == "TPE1" || id == "TALB" || id == "TPE2" || id == "TRCK";
    };
    // Of any size: pictures of many MiB are passed over, and the text frames around them read.
    walk_id3_frames(in, at, end, id3_any_size, fact_frame, [&](const Id3Frame& frame) {
        if (frame.id == "TIT2") add_values(frame.body, facts.title);
        else if (frame.id == "TPE1") add_values(frame.body, facts.artist);
        else if (frame.id == "TALB") add_values(frame.body, facts.album);
        else if (frame.id == "TPE2") add_values(frame.body, facts.album_artist);
        else if (frame.id == "TRCK") {
            FactText track;
            add_values(frame.body, track);
            add_tag_track(facts, track.text);
        }
        return true;
    });
    return at + header->length;
}

bool id3v1_facts(TagSource& in, SongFacts& facts) {
    std::string tag;
    if (in.size() < id3v1_size || !in.read(in.size() - id3v1_size, id3v1_size, tag) || tag.compare(0, 3, "TAG") != 0) return false;
    // Title, artist and album of 30 bytes, a year, a comment whose last two bytes hold a NUL
    // and the track in v1.1, and a genre.
    const std::vector<std::string> text = legacy_fields_text({v1_field(tag, 3, 30), v1_field(tag, 33, 30), v1_field(tag, 63, 30)});
    add_tag_text(facts.title, text[0]);
    add_tag_text(facts.artist, text[1]);
    add_tag_text(facts.album, text[2]);
    if (tag[125] == '\0') add_tag_track(facts, static_cast<unsigned char>(tag[126]));
    return true;
}
