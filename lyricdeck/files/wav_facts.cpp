// Facts of WAV files: an "id3 " chunk first, then the LIST/INFO chunk's fields, and the length
// that the data chunk's size over the format's byte rate tells. The audio is never read.
#include <algorithm>

#include "byte_order.h"
#include "fact_readers.h"

namespace {

// Bounds the reads of a file made of many tiny chunks.
constexpr int most_chunks = 4096;

// INFO's fields: four-letter ids, each with its text (its length counts a NUL end).
void info_facts(std::string_view info, SongFacts& facts) {
    for (int fields = 0; fields < most_chunks && info.size() >= 8; ++fields) {
        const std::string_view id = info.substr(0, 4);
        const std::uint64_t size = read_le(info, 4, 4);
        if (size > info.size() - 8) break;
        const std::string_view text = info.substr(8, size);
        info.remove_prefix(std::min<std::uint64_t>(info.size(), 8 + size + (size & 1)));
        if (id == "INAM") add_tag_text(facts.title, legacy_field_text(text));
        else if (id == "IART") add_tag_text(facts.artist, legacy_field_text(text));
        else if (id == "IPRD") add_tag_text(facts.album, legacy_field_text(text));
        else if (id == "IPRT" || id == "ITRK") add_tag_track(facts, legacy_field_text(text));
    }
}

}  // namespace

void wav_facts(TagSource& in, SongFacts& facts) {
    SongFacts info;
    std::uint64_t byte_rate = 0;
    std::uint64_t data_size = 0;
    std::string header;
    std::string body;
    const std::uint64_t end = in.size();
    std::uint64_t at = 12;  // after "RIFF", its size and "WAVE"
    for (int chunks = 0; chunks < most_chunks && at <= end && end - at >= 8 && in.read(at, 8, header); ++chunks) {
        const std::string_view id = std::string_view(header).substr(0, 4);
        std::uint64_t size = read_le(header, 4, 4);
        at += 8;
        if (size > end - at) {
            // A recorder that never came back to write the size leaves the data chunk open.
            if (id != "data") break;
            size = end - at;
        }
        if (id == "fmt " && size >= 12 && in.read(at, 12, body)) {
            byte_rate = read_le(body, 8, 4);
        } else if (id == "data") {
            data_size = size;
        } else if (id == "LIST" && size >= 4 && in.read(at, size, body) && body.compare(0, 4, "INFO") == 0) {
            info_facts(std::string_view(body).substr(4), info);
        }
        at += size + (size & 1);  // chunks are padded to an even length
    }
    fill_missing(facts, info);
    set_audio_length(facts, units_to_ms(data_size, byte_rate));
}
