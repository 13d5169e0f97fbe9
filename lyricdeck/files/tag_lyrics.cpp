/*
 * Finds timed lyric lines inside a tagged song. lyrics_from_tags checks the file's first bytes,
 * then tag_lyric_lines reads them again through a TagSource and picks the container's lyric reader
 * by magic. It returns the first found lyrics that yield any lines, taking a tag's own timed lines
 * over parsing its text as LRC.
 */
#include "tag_lyrics.h"

#include <algorithm>

#include "lyric_lines.h"
#include "media_signature.h"

namespace {

// The lines a lyrics file holding the same would give.
std::vector<linelrc> timed_lines(TagLyrics& found) {
    // Tag-timed lines are moved out as they are; only without them is the text read as lyric
    // lines.
    if (!found.synced.empty()) return std::move(found.synced);
    std::vector<linelrc> lines;
    read_lyric_lines(found.text, lines);
    return lines;
}

std::vector<TagLyrics> found_lyrics(TagSource& in, std::string_view head) {
    if (head.substr(0, 3) == "ID3") return id3_lyrics(in, 0, in.size());
    if (head.substr(0, 4) == "fLaC") return flac_lyrics(in);
    if (head.substr(0, 4) == "OggS") return ogg_lyrics(in);
    if (head.substr(0, 4) == "RIFF") return wav_lyrics(in);
    // Any other head that is_tagged_media accepted goes to the MP4 reader.
    return mp4_lyrics(in);
}

}  // namespace

std::vector<linelrc> tag_lyric_lines(TagSource& in) {
    std::string head;
    if (!in.read(0, std::min<std::uint64_t>(in.size(), media_signature_size), head) || !is_tagged_media(head)) {
        return {};
    }
    for (TagLyrics& found : found_lyrics(in, head)) {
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
