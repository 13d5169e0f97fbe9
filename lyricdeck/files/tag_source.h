// The bytes a tag reader takes from: a song file read in bounded parts, or bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

/// The most one read of a tag may take: lyrics and their tag headers are small, and every
/// length in a tag may lie.
constexpr std::size_t tag_read_cap = 16u << 20;

/// Where tag bytes come from.
class TagSource {
public:
    virtual ~TagSource() = default;
    virtual std::uint64_t size() const = 0;
    /// Exactly `n` bytes at `offset` into `out`; false when they are not all there or when
    /// `n` is above tag_read_cap.
    bool read(std::uint64_t offset, std::size_t n, std::string& out);

private:
    virtual std::size_t read_at(std::uint64_t offset, char* into, std::size_t n) = 0;
};

/// Tag bytes held in memory.
class TagBytes : public TagSource {
public:
    explicit TagBytes(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }

private:
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t n) override;
    std::string_view bytes_;
};

/// Tag bytes read from an open file, part by part.
class TagFile : public TagSource {
public:
    explicit TagFile(FileParts& file) : file_(file) {}
    std::uint64_t size() const override { return file_.size(); }

private:
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t n) override {
        return file_.read_at(offset, into, n);
    }
    FileParts& file_;
};
