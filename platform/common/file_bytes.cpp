// Reading a whole regular file, the same on every system; regular_file_io, the buffer's
// allocation included, is each system's own.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/regular_file.h"
#include "regular_file_io.h"

FileBytes::~FileBytes() { release(); }

void FileBytes::release() {
    regular_file_io::free_buffer(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

// Room for `bytes`, keeping what is held.
void FileBytes::reserve(std::size_t bytes) {
    if (bytes <= capacity_) {
        return;
    }
    std::size_t capacity = bytes;
    char* fresh = regular_file_io::allocate_buffer(capacity);
    if (size_ > 0) {
        std::memcpy(fresh, data_, size_);
    }
    const std::size_t size = size_;
    release();
    data_ = fresh;
    size_ = size;
    capacity_ = capacity;
}

bool FileBytes::read(const std::string& path) {
    return read_unless_head(path, Listed::unknown, 0, nullptr) == Outcome::whole;
}

FileBytes::Outcome FileBytes::read_unless_head(const std::string& path, Listed listed, std::size_t head_size,
                                               bool (*stop_at)(std::string_view)) {
    size_ = 0;
    if (listed == Listed::no_file) return Outcome::unopened;
    std::size_t expected = 0;
    const regular_file_io::Input in = regular_file_io::open(path, expected, listed == Listed::regular);
    if (in == regular_file_io::none) {
        return Outcome::unopened;
    }
    // One byte more than the size, so that a short read once the size is reached tells the end
    // and no second growth is needed; a file that grows meanwhile fills the buffer and is read
    // on. A read error ends the input as it ends a stream.
    const auto at_end = [&](std::size_t got, std::size_t ask) { return got == 0 || (got < ask && size_ >= expected); };
    Outcome outcome = Outcome::whole;
    // A small file is read whole by one read and told by its head after; a large one has its
    // head read first, so that a song with its lyrics in its tags is never read whole.
    const bool tells_by_head = stop_at != nullptr && head_size > 0;
    const bool head_first = tells_by_head && expected >= whole_at_once_bytes;
    try {
        bool ended = false;
        if (head_first) {
            // The head alone first: a file stopped there never gets a buffer of its size.
            reserve(std::min(head_size, expected + 1));
            const std::size_t ask = std::min(head_size, capacity_);
            size_ = regular_file_io::read_some(in, data_, ask);
            ended = at_end(size_, ask);
            if (stop_at(text())) {
                outcome = Outcome::head_only;
                ended = true;
            }
        }
        if (!ended) reserve(expected + 1);
        while (!ended) {
            if (size_ == capacity_) {
                reserve(capacity_ * 2);
            }
            const std::size_t ask = capacity_ - size_;
            const std::size_t got = regular_file_io::read_some(in, data_ + size_, ask);
            size_ += got;
            ended = at_end(got, ask);
        }
        if (tells_by_head && !head_first && stop_at(text().substr(0, head_size))) {
            outcome = Outcome::head_only;
            size_ = std::min(size_, head_size);
        }
    } catch (const std::bad_alloc&) {
        // Larger than memory: a part of the file would be lost, so none of it counts.
        outcome = Outcome::unopened;
        size_ = 0;
    }
    regular_file_io::close(in);
    return outcome;
}
