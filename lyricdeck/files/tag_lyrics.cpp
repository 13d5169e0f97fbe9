#include "tag_lyrics.h"

#include <algorithm>

#include "media_signature.h"
#include "platform/heap_advice.h"
#include "platform/text_lines.h"
#include "tag_text.h"

namespace {

Time time_of_ms(std::uint32_t ms) {
    Time t;
    t.mi = static_cast<int>(ms / 60000);
    t.s = static_cast<int>(ms / 1000 % 60);
    t.s2 = (ms % 1000) / 1000.0;
    t.tot = ms;
    return t;
}

// The lines a lyrics file holding the same would give: timed, with text, in order of time
// and, under one stamp, in the order found.
std::vector<linelrc> timed_lines(const TagLyrics& found) {
    // As for a lyrics file: the lines' texts fill the heap, whose page faults cost most.
    advise_heap_growth();
    std::vector<linelrc> lines;
    lines.reserve(found.synced.size());
    for (const SyncedText& synced : found.synced) {
        if (synced.text.empty()) continue;
        lines.emplace_back(time_of_ms(synced.ms)).word = synced.text;
    }
    if (found.synced.empty()) {
        const std::string text = lyrics_text_lines(found.text);
        TextLines in(text);
        lines.reserve(in.upper_bound());
        std::string_view line;
        while (in.next(line)) {
            auto [parsed, rejected] = Getlinelrc(std::string(line));
            if (!rejected && !parsed.word.empty()) lines.push_back(std::move(parsed));
        }
    }
    std::stable_sort(lines.begin(), lines.end());
    return lines;
}

std::vector<TagLyrics> found_lyrics(TagSource& in, std::string_view head) {
    if (head.substr(0, 3) == "ID3") return id3_lyrics(in, 0, in.size());
    if (head.substr(0, 4) == "fLaC") return flac_lyrics(in);
    if (head.substr(0, 4) == "OggS") return ogg_lyrics(in);
    if (head.substr(0, 4) == "RIFF") return wav_lyrics(in);
    return mp4_lyrics(in);
}

}  // namespace

std::vector<linelrc> tag_lyric_lines(TagSource& in) {
    std::string head;
    if (!in.read(0, std::min<std::uint64_t>(in.size(), media_signature_size), head) || !is_tagged_media(head)) {
        return {};
    }
    for (const TagLyrics& found : found_lyrics(in, head)) {
        std::vector<linelrc> lines = timed_lines(found);
        if (!lines.empty()) return lines;
    }
    return {};
}

std::optional<std::vector<linelrc>> lyrics_from_tags(const std::string& path) {
    FileParts file;
    std::string head(media_signature_size, '\0');
    if (!file.open(path)) return std::nullopt;
    head.resize(file.read_at(0, head.data(), head.size()));
    if (!is_tagged_media(head)) return std::nullopt;
    TagFile in(file);
    return tag_lyric_lines(in);
}
