// The parts enlisted with the exit guard or with job control, and the steps each one runs.
#pragma once

#include <cstddef>
#include <mutex>

namespace exit_guard {

/// A fixed table, not a container: parts enlist from static constructors, so it must be ready
/// before any of them runs (it is constant-initialised), and it must outlive every static
/// destructor.
template <class Part>
class PartTable {
public:
    static constexpr std::size_t capacity = 8;

    /// The parts at one moment, copied so that no step runs under the lock.
    struct Copy {
        Part parts[capacity];
        std::size_t count;
        /// Whether the table was closed before this copy.
        bool closed;
    };

    /// Adds `part` unless `same` finds it there already (then true); false when the table is
    /// closed or full.
    template <class Same>
    bool add(const Part& part, Same same) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return false;
        for (std::size_t i = 0; i < count_; ++i) {
            if (same(parts_[i], part)) return true;
        }
        if (count_ == capacity) return false;
        parts_[count_++] = part;
        return true;
    }

    /// Every part so far; `close` closes the table to later parts in the same step.
    Copy copy(bool close) {
        std::lock_guard<std::mutex> lock(mutex_);
        Copy out{{}, count_, closed_};
        closed_ = closed_ || close;
        for (std::size_t i = 0; i < count_; ++i) out.parts[i] = parts_[i];
        return out;
    }

private:
    std::mutex mutex_;
    // Guarded by mutex_.
    Part parts_[capacity]{};
    std::size_t count_ = 0;
    bool closed_ = false;
};

}  // namespace exit_guard
