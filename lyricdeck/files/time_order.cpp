#include "time_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// The distinct fractions of a file and each one's rank among them. A file has few (a hundred
// for two digits), so the table stays small and a line's rank is one lookup.
class FractionRanks {
public:
    void add(std::uint64_t fraction) {
        Slot& slot = find(fraction);
        if (slot.rank_plus_one != 0) return;
        slot = {fraction, 1};
        distinct_.push_back(fraction);
        if (distinct_.size() * 2 > slots_.size()) grow();
    }
    /// Gives every fraction added its rank in value order; call once, after the last add.
    std::size_t rank_all() {
        std::sort(distinct_.begin(), distinct_.end());
        for (std::size_t i = 0; i < distinct_.size(); ++i) find(distinct_[i]).rank_plus_one = i + 1;
        return distinct_.size();
    }
    /// The rank of a fraction that was added.
    std::uint64_t rank(std::uint64_t fraction) { return find(fraction).rank_plus_one - 1; }

private:
    struct Slot {
        std::uint64_t fraction = 0;
        std::uint64_t rank_plus_one = 0;  // 0: an empty slot
    };
    Slot& find(std::uint64_t fraction) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (fraction * 0x9E3779B97F4A7C15u) >> 40;; ++i) {
            Slot& slot = slots_[i & mask];
            if (slot.rank_plus_one == 0 || slot.fraction == fraction) return slot;
        }
    }
    void grow() {
        slots_.assign(slots_.size() * 2, Slot{});
        for (std::uint64_t fraction : distinct_) find(fraction) = {fraction, 1};
    }
    std::vector<Slot> slots_ = std::vector<Slot>(256);
    std::vector<std::uint64_t> distinct_;
};

struct Item {
    std::uint64_t key;
    std::size_t index;
};

bool fits_product(std::uint64_t a, std::uint64_t b) { return a == 0 || b <= std::numeric_limits<std::uint64_t>::max() / a; }

// Each key as one integer of the same order, (minutes, seconds, fraction rank) counted from the
// smallest of each; false when the ranges of a file's stamps do not fit in 64 bits.
bool compact_keys(const std::vector<TimeKey>& keys, std::vector<Item>& items) {
    std::uint64_t minutes_low = ~std::uint64_t{0}, minutes_high = 0, seconds_low = ~std::uint64_t{0}, seconds_high = 0;
    FractionRanks ranks;
    for (const TimeKey& key : keys) {
        const std::uint64_t minutes = key.minutes_seconds >> 32, seconds = key.minutes_seconds & 0xFFFFFFFFu;
        minutes_low = std::min(minutes_low, minutes);
        minutes_high = std::max(minutes_high, minutes);
        seconds_low = std::min(seconds_low, seconds);
        seconds_high = std::max(seconds_high, seconds);
        ranks.add(key.fraction);
    }
    const std::uint64_t fractions = ranks.rank_all();
    const std::uint64_t seconds_range = seconds_high - seconds_low + 1;
    const std::uint64_t minutes_range = minutes_high - minutes_low + 1;
    if (!fits_product(seconds_range, fractions) || !fits_product(minutes_range, seconds_range * fractions)) return false;
    items.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TimeKey& key = keys[i];
        const std::uint64_t minutes = (key.minutes_seconds >> 32) - minutes_low;
        const std::uint64_t seconds = (key.minutes_seconds & 0xFFFFFFFFu) - seconds_low;
        items[i] = {(minutes * seconds_range + seconds) * fractions + ranks.rank(key.fraction), i};
    }
    return true;
}

// A least-significant-digit radix sort, stable and linear: one pass for each byte up to the
// largest key's, unless all keys share that byte.
void radix_sort(std::vector<Item>& items) {
    std::uint64_t largest = 0;
    for (const Item& item : items) largest = std::max(largest, item.key);
    std::vector<Item> other(items.size());
    for (unsigned shift = 0; shift < 64 && (largest >> shift) != 0; shift += 8) {
        std::array<std::size_t, 256> start{};
        for (const Item& item : items) ++start[(item.key >> shift) & 0xFF];
        if (std::find(start.begin(), start.end(), items.size()) != start.end()) continue;
        std::size_t total = 0;
        for (std::size_t& count : start) total += std::exchange(count, total);
        for (const Item& item : items) other[start[(item.key >> shift) & 0xFF]++] = item;
        items.swap(other);
    }
}

}  // namespace

std::vector<std::size_t> stable_time_order(const std::vector<TimeKey>& keys) {
    std::vector<std::size_t> order(keys.size());
    std::vector<Item> items;
    if (compact_keys(keys, items)) {
        radix_sort(items);
        std::transform(items.begin(), items.end(), order.begin(), [](const Item& item) { return item.index; });
        return order;
    }
    // Stamps too far apart to count in one word: compared whole, the index breaking ties.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return keys[a] < keys[b] || (keys[a] == keys[b] && a < b);
    });
    return order;
}
