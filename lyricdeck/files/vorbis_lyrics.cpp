// Lyrics in Vorbis comments: FLAC's comment block, and the comment header of Ogg Vorbis and Ogg
// Opus, which may span pages. LYRICS first, then UNSYNCEDLYRICS.
#include <string_view>

#include "tag_lyrics.h"
#include "vorbis_comments.h"

namespace {

std::vector<TagLyrics> comment_lyrics(std::string_view body) {
    std::vector<TagLyrics> lyrics;
    std::vector<TagLyrics> unsynced;
    for_each_comment(body, [&](std::string_view name, std::string_view value) {
        const bool is_lyrics = is_comment_name(name, "LYRICS");
        if (!is_lyrics && !is_comment_name(name, "UNSYNCEDLYRICS")) return;
        TagLyrics found;
        found.text = value;
        (is_lyrics ? lyrics : unsynced).push_back(std::move(found));
    });
    for (TagLyrics& found : unsynced) lyrics.push_back(std::move(found));
    return lyrics;
}

}  // namespace

std::vector<TagLyrics> flac_lyrics(TagSource& in) {
    constexpr unsigned comment_block = 4;
    std::vector<TagLyrics> lyrics;
    for_each_flac_block(in, 0, [&](unsigned type, std::uint64_t at, std::uint64_t size) {
        if (type != comment_block) return true;
        std::string body;
        if (in.read(at, size, body)) lyrics = comment_lyrics(body);
        return false;
    });
    return lyrics;
}

std::vector<TagLyrics> ogg_lyrics(TagSource& in) {
    const std::optional<OggHeaders> headers = ogg_headers(in);
    return headers ? comment_lyrics(headers->comments) : std::vector<TagLyrics>{};
}
