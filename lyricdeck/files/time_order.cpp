#include "time_order.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <utility>

// The sorted words become the indices in place.
static_assert(sizeof(std::size_t) * CHAR_BIT >= 64, "a word holds a key and an index");

namespace {

// The distinct fractions of a file, numbered as first seen. A file has few (a hundred for two
// digits), so the table stays small and a line's number is one lookup.
class FractionIds {
public:
    /// The number of `fraction`; a new one gets the next number.
    std::uint32_t id(std::uint64_t fraction) {
        Slot& slot = find(fraction);
        if (slot.id_plus_one != 0) return slot.id_plus_one - 1;
        const auto id = static_cast<std::uint32_t>(distinct_.size());
        slot = {fraction, id + 1};
        distinct_.push_back(fraction);
        if (distinct_.size() * 2 > slots_.size()) grow();
        return id;
    }
    /// How many distinct fractions were seen.
    std::size_t size() const { return distinct_.size(); }
    /// For each number, the rank of its fraction among all of them in value order.
    std::vector<std::uint64_t> ranks() const {
        std::vector<std::uint32_t> by_value(distinct_.size());
        std::iota(by_value.begin(), by_value.end(), std::uint32_t{0});
        std::sort(by_value.begin(), by_value.end(), [&](std::uint32_t a, std::uint32_t b) { return distinct_[a] < distinct_[b]; });
        std::vector<std::uint64_t> rank(distinct_.size());
        for (std::size_t r = 0; r < by_value.size(); ++r) rank[by_value[r]] = r;
        return rank;
    }

private:
    struct Slot {
        std::uint64_t fraction = 0;
        std::uint32_t id_plus_one = 0;  // 0: an empty slot
    };
    Slot& find(std::uint64_t fraction) {
        const std::size_t mask = slots_.size() - 1;
        // The top bits of the product, as many as the table has slots: a probe may start
        // anywhere in it, however large it grows.
        for (std::size_t i = (fraction * 0x9E3779B97F4A7C15u) >> shift_;; ++i) {
            Slot& slot = slots_[i & mask];
            if (slot.id_plus_one == 0 || slot.fraction == fraction) return slot;
        }
    }
    void grow() {
        slots_.assign(slots_.size() * 2, Slot{});
        --shift_;
        for (std::size_t i = 0; i < distinct_.size(); ++i) find(distinct_[i]) = {distinct_[i], static_cast<std::uint32_t>(i + 1)};
    }
    std::vector<Slot> slots_ = std::vector<Slot>(256);
    unsigned shift_ = 64 - 8;  // 64 less the bits of the slot count
    std::vector<std::uint64_t> distinct_;
};

// Bits needed to write `n`.
unsigned bit_width(std::uint64_t n) {
    unsigned bits = 0;
    for (; n != 0; n >>= 1) ++bits;
    return bits;
}

// Each line as one word: its key (minutes, seconds, fraction rank, counted from the smallest of
// each) above its index, which makes every word distinct and any sort of them stable. Sets
// `index_bits` and `key_bits`; false when a file's stamps span too much for one word.
bool pack_keys(const TimeKeys& keys, LargeArray<std::size_t>& words, unsigned& index_bits, unsigned& key_bits) {
    std::uint64_t minutes_low = ~std::uint64_t{0}, minutes_high = 0, seconds_low = ~std::uint64_t{0}, seconds_high = 0;
    FractionIds fractions;
    words.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TimeKey key = keys[i];
        const std::uint64_t minutes = key.minutes_seconds >> 32, seconds = key.minutes_seconds & 0xFFFFFFFFu;
        minutes_low = std::min(minutes_low, minutes);
        minutes_high = std::max(minutes_high, minutes);
        seconds_low = std::min(seconds_low, seconds);
        seconds_high = std::max(seconds_high, seconds);
        words[i] = fractions.id(key.fraction);  // the rank replaces it below
    }
    index_bits = bit_width(keys.size());
    const std::uint64_t seconds_range = seconds_high - seconds_low + 1;
    const std::uint64_t minutes_range = minutes_high - minutes_low + 1;
    // Each range is below 2^32, so the widths bound the product: no overflow when they fit.
    const unsigned fraction_bits = bit_width(fractions.size());
    if (bit_width(minutes_range) + bit_width(seconds_range) + fraction_bits + index_bits > 64) return false;
    key_bits = bit_width((minutes_range * seconds_range) * fractions.size() - 1);
    const std::vector<std::uint64_t> rank = fractions.ranks();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TimeKey key = keys[i];
        const std::uint64_t minutes = (key.minutes_seconds >> 32) - minutes_low;
        const std::uint64_t seconds = (key.minutes_seconds & 0xFFFFFFFFu) - seconds_low;
        const std::uint64_t packed = (minutes * seconds_range + seconds) * fractions.size() + rank[words[i]];
        words[i] = packed << index_bits | i;
    }
    return true;
}

// A least-significant-digit radix sort on the `key_bits` bits above the lowest `low_bit`:
// linear, with the counts of every digit taken in one read, in as few passes of at most 11
// bits as the keys need, and a pass skipped where all words share the digit.
void radix_sort(LargeArray<std::size_t>& words, unsigned low_bit, unsigned key_bits) {
    const unsigned passes = (key_bits + 10) / 11;
    if (passes == 0) return;
    const unsigned digit_bits = (key_bits + passes - 1) / passes;
    const std::size_t buckets = std::size_t{1} << digit_bits;
    const std::uint64_t mask = buckets - 1;
    std::vector<std::size_t> counts(passes * buckets);
    for (const std::size_t word : words) {
        for (unsigned p = 0; p < passes; ++p) ++counts[p * buckets + ((word >> (low_bit + p * digit_bits)) & mask)];
    }
    LargeArray<std::size_t> other(words.size());
    for (unsigned p = 0; p < passes; ++p) {
        std::size_t* const start = counts.data() + p * buckets;
        if (std::find(start, start + buckets, words.size()) != start + buckets) continue;
        std::size_t total = 0;
        for (std::size_t b = 0; b < buckets; ++b) total += std::exchange(start[b], total);
        const unsigned shift = low_bit + p * digit_bits;
        for (const std::size_t word : words) other[start[(word >> shift) & mask]++] = word;
        words.swap(other);
    }
}

}  // namespace

LargeArray<std::size_t> stable_time_order(const TimeKeys& keys) {
    LargeArray<std::size_t> order;
    if (keys.size() == 0) return order;
    unsigned index_bits = 0, key_bits = 0;
    if (pack_keys(keys, order, index_bits, key_bits)) {
        radix_sort(order, index_bits, key_bits);
        const std::size_t index_mask = (std::size_t{1} << index_bits) - 1;
        for (std::size_t& word : order) word &= index_mask;
        return order;
    }
    // Stamps too far apart to count in one word: compared whole, the index breaking ties.
    LargeArray<TimeKey> held(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) held[i] = keys[i];
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return held[a] < held[b] || (held[a] == held[b] && a < b);
    });
    return order;
}

std::vector<std::size_t> stable_time_order(const std::vector<TimeKey>& keys) {
    const LargeArray<std::size_t> order = stable_time_order(TimeKeys(keys.size(), [&](std::size_t i) { return keys[i]; }));
    return {order.begin(), order.end()};
}
