/*
 * Builds the two forms of the facts listing, tab-separated lines for a pipe and an aligned table
 * for a terminal. Both pass each song's path and texts through shown_text, write the track and
 * length as text, and name where each of the six facts came from, pairing fact_names with
 * sources_of by position. The table first gathers every row with its heading, cuts each cell but
 * the last to widest_column cells with fitted while noting the cells each one takes, and only then
 * pads every column to its widest cell plus two spaces.
 */
#include "facts_listing.h"

#include <array>
#include <cstdio>

#include "platform/cell_width.h"
#include "platform/console_text.h"
#include "shown_text.h"

namespace {

// fact_names and sources_of must keep the same order: from_text pairs them by index, and
// facts_lines prints the sources in that order.
constexpr std::size_t fact_count = 6;
constexpr std::array<const char*, fact_count> fact_names = {"title", "artist", "album", "album artist", "track",
                                                           "length"};

// Wide enough for most names; past it a column would push the rest off the screen.
constexpr int widest_column = 32;

// FactSource::none gives an empty word, so an unknown fact leaves an empty field in facts_lines.
const char* source_word(FactSource s) {
    switch (s) {
    case FactSource::tag: return "tag";
    case FactSource::name: return "name";
    case FactSource::audio: return "audio";
    case FactSource::none: break;
    }
    return "";
}

std::array<FactSource, fact_count> sources_of(const SongFacts& f) {
    return {f.title.from, f.artist.from, f.album.from, f.album_artist.from, f.track_from, f.length_from};
}

// A track of 0 counts as unknown and shows as an empty field.
std::string track_text(const SongFacts& f) { return f.track == 0 ? "" : std::to_string(f.track); }

// The remainder is padded to three digits: 61005 ms gives "61" and "5" padded with two zeros, so
// "61.005".
std::string seconds_text(const SongFacts& f) {
    if (f.length_from == FactSource::none || f.length_ms == 0) return "";
    return std::to_string(f.length_ms / 1000) + '.' + std::string(3 - std::to_string(f.length_ms % 1000).size(), '0') +
           std::to_string(f.length_ms % 1000);
}

std::string minutes_text(const SongFacts& f) {
    if (f.length_from == FactSource::none || f.length_ms == 0) return "";
    // Rounds to the nearest second: 89500 ms gives 90 s, "1:30"; 59499 ms gives 59 s, "0:59".
    const std::uint64_t s = (f.length_ms + 500) / 1000;
    return std::to_string(s / 60) + (s % 60 < 10 ? ":0" : ":") + std::to_string(s % 60);
}

// The facts by where they came from: "tag: title, artist; name: album".
std::string from_text(const SongFacts& f) {
    const std::array<FactSource, fact_count> sources = sources_of(f);
    std::string text;
    // Groups run tag, name, audio; facts whose source is none appear in no group.
    for (const FactSource source : {FactSource::tag, FactSource::name, FactSource::audio}) {
        std::string facts;
        for (std::size_t i = 0; i < fact_count; ++i) {
            if (sources[i] == source) (facts += facts.empty() ? "" : ", ") += fact_names[i];
        }
        if (!facts.empty()) ((text += text.empty() ? "" : "; ") += source_word(source)) += ": " + facts;
    }
    return text;
}

// `text` (well-formed UTF-8, as shown_text gives) cut to `most` cells, its cells in `cells`.
std::string fitted(const std::string& text, int most, int& cells) {
    std::string out;
    cells = 0;
    // Keeps one cell for the ellipsis: with most 5, "abcdefg" takes a to d (4 cells), then e would
    // pass 4 while text remains, so it gives "abcd…" in 5 cells. "abcde" keeps e, as it ends the
    // text.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = console_text::sequence_length(static_cast<unsigned char>(text[i]));
        // A byte that starts no sequence is taken alone.
        const std::string one = text.substr(i, n == 0 ? 1 : n);
        const int w = console_text::cell_width(console_text::code_point_of(one));
        if (cells + w > most - 1 && i + one.size() < text.size()) {
            out += "\xE2\x80\xA6";  // …
            ++cells;
            return out;
        }
        out += one;
        cells += w;
        i += one.size();
    }
    return out;
}

}  // namespace

std::string facts_lines(const std::vector<ListedFacts>& songs) {
    std::string out;
    for (const ListedFacts& s : songs) {
        const SongFacts& f = s.facts;
        for (const std::string& field : {shown_text(s.path), shown_text(f.title.text), shown_text(f.artist.text),
                                         shown_text(f.album.text), shown_text(f.album_artist.text), track_text(f),
                                         seconds_text(f)}) {
            (out += field) += '\t';
        }
        for (const FactSource source : sources_of(f)) (out += source_word(source)) += '\t';
        // Every row ends in a tab after its last source, which this turns into the line end.
        out.back() = '\n';
    }
    return out;
}

std::string facts_table(const std::vector<ListedFacts>& songs) {
    constexpr std::size_t columns = 8;
    using Row = std::array<std::string, columns>;
    // The heading is row zero, so the column widths also fit the heading words.
    std::vector<Row> rows{{"Song", "Title", "Artist", "Album", "Album artist", "Track", "Length", "From"}};
    for (const ListedFacts& s : songs) {
        const SongFacts& f = s.facts;
        rows.push_back({shown_text(s.path), shown_text(f.title.text), shown_text(f.artist.text), shown_text(f.album.text),
                        shown_text(f.album_artist.text), track_text(f), minutes_text(f), from_text(f)});
    }
    std::vector<std::array<int, columns>> cells(rows.size());
    std::array<int, columns> width{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            // The last column is not cut: nothing comes after it.
            rows[r][c] = fitted(rows[r][c], c + 1 == columns ? 1 << 20 : widest_column, cells[r][c]);
            width[c] = std::max(width[c], cells[r][c]);
        }
    }
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c) {
            line += rows[r][c];
            // width is the largest cell count of the column, so each gap is at least two spaces.
            if (c + 1 < columns) line += std::string(static_cast<std::size_t>(width[c] - cells[r][c] + 2), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        (out += line) += '\n';
    }
    return out;
}
