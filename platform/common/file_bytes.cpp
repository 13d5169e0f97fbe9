// Reading a whole regular file, the same on every system; regular_file_io, the buffer's
// allocation included, is each system's own.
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
    size_ = 0;
    std::size_t expected = 0;
    const regular_file_io::Input in = regular_file_io::open(path, expected);
    if (in == regular_file_io::none) {
        return false;
    }
    // One byte more than the size, so that finding the end needs no second growth; a file
    // that grows meanwhile is read on, and a read error ends the input as it ends a stream.
    bool whole = true;
    try {
        reserve(expected + 1);
        for (;;) {
            if (size_ == capacity_) {
                reserve(capacity_ * 2);
            }
            const std::size_t got = regular_file_io::read_some(in, data_ + size_, capacity_ - size_);
            if (got == 0) {
                break;
            }
            size_ += got;
        }
    } catch (const std::bad_alloc&) {
        // Larger than memory: a part of the file would be lost, so none of it counts.
        whole = false;
        size_ = 0;
    }
    regular_file_io::close(in);
    return whole;
}
