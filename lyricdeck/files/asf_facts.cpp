// Facts of WMA (ASF) files: the Content Description object (title, author), the Extended
// Content Description's WM/ fields, and the File Properties object's play duration less the
// preroll. Only the header object's parts that hold them are read.
#include <algorithm>
#include <array>
#include <optional>

#include "byte_order.h"
#include "fact_readers.h"
#include "platform/text_decoding.h"

namespace {

using Guid = std::array<char, 16>;

// A GUID as ASF files store it: its first three groups little-endian, the rest as written.
constexpr Guid guid(const char (&text)[37]) {
    Guid bytes{};
    constexpr int order[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 16; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = text[order[i] + k];
            value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
        }
        bytes[i] = static_cast<char>(value);
    }
    return bytes;
}

constexpr Guid header_object = guid("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid file_properties = guid("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr Guid content_description = guid("75B22633-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid extended_content_description = guid("D2D0A440-E307-11D2-97F0-00A0C95EA850");

// Bounds the reads of a header made of many tiny objects, or of many descriptors.
constexpr int most_objects = 4096;
// An object's GUID and its 64-bit size.
constexpr std::size_t object_header = 24;

bool is(std::string_view bytes, std::size_t at, const Guid& id) {
    return bytes.size() >= at + 16 && std::equal(id.begin(), id.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// UTF-16LE text without its NUL end.
std::string wide_text(std::string_view bytes) {
    std::string text = utf16_units_to_utf8(bytes, false);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

void content_facts(std::string_view body, SongFacts& facts) {
    if (body.size() < 10) return;
    const std::uint64_t title = read_le(body, 0, 2);
    const std::uint64_t author = read_le(body, 2, 2);
    body.remove_prefix(10);
    if (title + author > body.size()) return;
    add_tag_text(facts.title, wide_text(body.substr(0, title)));
    add_tag_text(facts.artist, wide_text(body.substr(title, author)));
}

// A descriptor's number, as a string or a WORD, DWORD or QWORD; nothing when of another type.
std::optional<std::uint64_t> number_of(std::uint64_t type, std::string_view value) {
    enum { text = 0, dword = 3, qword = 4, word = 5 };
    if (type == text) {
        const std::string digits = wide_text(value);
        std::uint64_t n = 0;
        std::size_t i = 0;
        for (; i < digits.size() && i < 6 && digits[i] >= '0' && digits[i] <= '9'; ++i) n = n * 10 + static_cast<unsigned>(digits[i] - '0');
        if (i == 0) return std::nullopt;
        return n;
    }
    const int bytes = type == dword ? 4 : type == qword ? 8 : type == word ? 2 : 0;
    if (bytes == 0 || value.size() < static_cast<std::size_t>(bytes)) return std::nullopt;
    return read_le(value, 0, bytes);
}

void extended_facts(std::string_view body, SongFacts& facts) {
    constexpr std::uint64_t text = 0;
    if (body.size() < 2) return;
    std::uint64_t count = read_le(body, 0, 2);
    body.remove_prefix(2);
    std::optional<std::uint64_t> zero_based_track;
    for (; count > 0 && body.size() >= 2; --count) {
        const std::uint64_t name_size = read_le(body, 0, 2);
        if (body.size() - 2 < name_size + 4) break;
        const std::string name = wide_text(body.substr(2, name_size));
        const std::uint64_t type = read_le(body, 2 + name_size, 2);
        const std::uint64_t value_size = read_le(body, 4 + name_size, 2);
        body.remove_prefix(6 + name_size);
        if (value_size > body.size()) break;
        const std::string_view value = body.substr(0, value_size);
        body.remove_prefix(value_size);
        if (name == "WM/AlbumTitle" && type == text) {
            add_tag_text(facts.album, wide_text(value));
        } else if (name == "WM/AlbumArtist" && type == text) {
            add_tag_text(facts.album_artist, wide_text(value));
        } else if (name == "WM/TrackNumber") {
            if (const auto track = number_of(type, value)) add_tag_track(facts, *track);
        } else if (name == "WM/Track") {
            zero_based_track = number_of(type, value);
        }
    }
    if (zero_based_track) add_tag_track(facts, *zero_based_track + 1);
}

}  // namespace

bool is_asf(std::string_view head) { return is(head, 0, header_object); }

void asf_facts(TagSource& in, SongFacts& facts) {
    std::string bytes;
    if (!in.read(0, 30, bytes)) return;
    // The header object: GUID, size, count of objects, two reserved bytes, then the objects.
    const std::uint64_t end = std::min(read_le(bytes, 16, 8), in.size());
    std::uint64_t at = 30;
    if (end < at) return;
    for (int objects = 0; objects < most_objects && end - at >= object_header && in.read(at, object_header, bytes); ++objects) {
        const std::uint64_t size = read_le(bytes, 16, 8);
        if (size < object_header || size > end - at) break;
        std::string body;
        if (is(bytes, 0, file_properties) && size >= 88 && in.read(at + 64, 24, body)) {
            // The play duration in 100 ns units, the send duration, then the preroll in ms.
            const std::uint64_t played = read_le(body, 0, 8) / 10000;
            const std::uint64_t preroll = read_le(body, 16, 8);
            if (played > preroll) set_audio_length(facts, played - preroll);
        } else if (is(bytes, 0, content_description) && in.read(at + object_header, size - object_header, body)) {
            content_facts(body, facts);
        } else if (is(bytes, 0, extended_content_description) && in.read(at + object_header, size - object_header, body)) {
            extended_facts(body, facts);
        }
        at += size;
    }
}
