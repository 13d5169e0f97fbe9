/*
 * Reads a song's facts by picking one container reader from its first bytes, then lets the listed
 * path fill in what the tags left. song_facts opens the file and wraps it as a TagFile for
 * facts_from_tags. It calls facts_from_name last, whether or not the file opened, so tag facts are
 * settled before the name is consulted.
 */
#include "song_facts.h"

#include <algorithm>

#include "fact_readers.h"

namespace {

// Enough of a file's start to tell its container.
constexpr std::size_t head_size = 16;

}  // namespace

SongFacts facts_from_tags(TagSource& in) {
    SongFacts facts;
    std::string head;
    if (!in.read(0, std::min<std::uint64_t>(in.size(), head_size), head)) return facts;
    const auto starts = [&](std::size_t at, std::string_view magic) { return head.compare(at, magic.size(), magic) == 0; };
    if (starts(0, "fLaC")) {
        flac_facts(in, 0, facts);
    } else if (starts(0, "OggS")) {
        ogg_facts(in, facts);
    } else if (head.size() >= 8 && starts(4, "ftyp")) {
        mp4_facts(in, facts);
    } else if (head.size() >= 12 && starts(0, "RIFF") && starts(8, "WAVE")) {
        wav_facts(in, facts);
    } else if (is_asf(head)) {
        asf_facts(in, facts);
    } else if (starts(0, "ID3") || is_mpeg_frame(head)) {
        mpeg_facts(in, facts);
    }
    return facts;
}

SongFacts song_facts(const std::string& path, std::string_view listed_path) {
    SongFacts facts;
    FileParts file;
    if (file.open(path)) {
        TagFile in(file);
        facts = facts_from_tags(in);
    }
    facts_from_name(facts, listed_path);
    return facts;
}
