/*
 * Sorts LRCLIB records by what they hold and picks one from a search. kind_of lets
 * choose_from_search skip empty records and prefer timed ones.
 */
#include "lrclib_choice.h"

#include <cmath>

namespace {

// The service itself takes a length as the same within 2 s.
constexpr double length_window_s = 2.0;

bool has_text(const std::string& text) { return text.find_first_not_of(" \t\r\n") != std::string::npos; }

}  // namespace

RecordKind kind_of(const LyricsRecord& record) {
    if (has_text(record.synced)) return RecordKind::synced;
    if (record.instrumental) return RecordKind::instrumental;
    if (has_text(record.plain)) return RecordKind::plain_only;
    return RecordKind::empty;
}

std::optional<LyricsRecord> choose_from_search(std::vector<LyricsRecord> records, std::optional<std::uint32_t> seconds) {
    std::optional<std::size_t> best;
    bool best_synced = false;
    double best_distance = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LyricsRecord& r = records[i];
        if (kind_of(r) == RecordKind::empty) continue;
        double distance = 0;
        if (seconds) {
            // With a length to match, a record with no finite length cannot be compared and is
            // passed over.
            if (!r.seconds || !std::isfinite(*r.seconds)) continue;
            distance = std::fabs(*r.seconds - static_cast<double>(*seconds));
            if (distance > length_window_s) continue;
        }
        const bool synced = kind_of(r) == RecordKind::synced;
        // A timed record beats any untimed one, a tie goes to the nearer length, and an equal
        // distance keeps the earlier record. At 200 s, a plain record at 200.5 s is taken first,
        // and a timed one at 201.5 s replaces it.
        if (!best || (synced && !best_synced) || (synced == best_synced && distance < best_distance)) {
            best = i;
            best_synced = synced;
            best_distance = distance;
        }
    }
    if (!best) return std::nullopt;
    return std::move(records[*best]);
}
