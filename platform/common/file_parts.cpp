// Reading chosen parts of a regular file, the same on every system over regular_file_io.
#include "platform/regular_file.h"
#include "regular_file_io.h"

FileParts::~FileParts() {
    if (in_ != regular_file_io::none) regular_file_io::close(in_);
}

bool FileParts::open(const std::string& path) {
    if (in_ != regular_file_io::none) regular_file_io::close(in_);
    std::size_t size = 0;
    in_ = regular_file_io::open(path, size);
    size_ = size;
    return in_ != regular_file_io::none;
}

std::size_t FileParts::read_at(std::uint64_t offset, char* into, std::size_t room) {
    if (in_ == regular_file_io::none) return 0;
    return regular_file_io::read_at(in_, offset, into, room);
}
