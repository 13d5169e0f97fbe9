// Tag bytes held in memory that count what is read of them: how little of a tag a reader takes.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "files/tag_source.h"

class CountedTagBytes : public TagSource {
public:
    explicit CountedTagBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }

    std::uint64_t bytes_read = 0;
    int reads = 0;

private:
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t n) override {
        if (n > 0) std::memcpy(into, bytes_.data() + offset, n);
        bytes_read += n;
        ++reads;
        return n;
    }
    std::string bytes_;
};
