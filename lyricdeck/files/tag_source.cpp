/*
 * Builds TagSource's bounded, all-or-nothing read on each source's raw read_at.
 */
#include "tag_source.h"

#include <cstring>

bool TagSource::read(std::uint64_t offset, std::size_t n, std::string& out) {
    out.clear();
    // The offset is checked first so size() - offset cannot wrap: with size 10 and offset 8, n may
    // be at most 2.
    if (n > tag_read_cap || offset > size() || n > size() - offset) return false;
    out.resize(n);
    if (read_at(offset, out.data(), n) == n) return true;
    // A file that shrank since it was opened.
    out.clear();
    return false;
}

std::size_t TagBytes::read_at(std::uint64_t offset, char* into, std::size_t n) {
    if (n > 0) std::memcpy(into, bytes_.data() + offset, n);
    return n;
}
