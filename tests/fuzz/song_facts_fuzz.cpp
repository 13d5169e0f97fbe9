// The facts reader on arbitrary bytes taken as a song: it ends, within its read caps, with
// facts that say where they came from, and text only where a source is named.
#include <cstdint>
#include <string>

#include "files/song_facts.h"
#include "fuzz_support.h"

namespace {

void check_text(const FactText& fact, const std::string& bytes) {
    FUZZ_REQUIRE((fact.from == FactSource::none) == fact.text.empty(), printable(bytes));
    FUZZ_REQUIRE(fact.from == FactSource::none || fact.from == FactSource::tag, printable(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TagBytes in(bytes);
    const SongFacts facts = facts_from_tags(in);
    check_text(facts.title, bytes);
    check_text(facts.artist, bytes);
    check_text(facts.album, bytes);
    check_text(facts.album_artist, bytes);
    FUZZ_REQUIRE((facts.track_from == FactSource::none) == (facts.track == 0), printable(bytes));
    FUZZ_REQUIRE((facts.length_from == FactSource::none) == (facts.length_ms == 0), printable(bytes));
    FUZZ_REQUIRE(facts.length_from == FactSource::none || facts.length_from == FactSource::audio, printable(bytes));
    return 0;
}
