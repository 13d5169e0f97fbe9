// The order of many lyric lines by their time stamps, found without moving the lines.
#pragma once

#include <cstddef>
#include <vector>

#include "large_array.h"
#include "time_key.h"

/// The keys of `size()` items, each made when asked for, so that a sort needs no array of them.
class TimeKeys {
public:
    /// `key_at(i)` gives the key of item i; it must outlive this object.
    template <class KeyAt>
    TimeKeys(std::size_t count, const KeyAt& key_at)
        : count_(count), source_(&key_at), key_at_([](const void* source, std::size_t i) -> TimeKey {
              return (*static_cast<const KeyAt*>(source))(i);
          }) {}

    std::size_t size() const { return count_; }
    TimeKey operator[](std::size_t i) const { return key_at_(source_, i); }

private:
    std::size_t count_;
    const void* source_;
    TimeKey (*key_at_)(const void*, std::size_t);
};

/// The indices of `keys` sorted by key; equal keys keep their order (stable). Each key is asked
/// for twice, in index order.
LargeArray<std::size_t> stable_time_order(const TimeKeys& keys);

/// As above, for keys held in a vector.
std::vector<std::size_t> stable_time_order(const std::vector<TimeKey>& keys);
