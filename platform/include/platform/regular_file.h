// Opening input files only when they are regular files, without ever blocking: a FIFO, a
// device, a directory or a socket counts as a file that cannot be opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The lyrics reader lists folders before it reads their files, and tunes the heap while it
// fills records from these bytes.
#include "platform/folder_listing.h"
#include "platform/heap_advice.h"

/// The whole content of one regular file, read in one pass and held until this object goes.
class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    /// Reads the regular file at `path`; false, with no bytes, when the path is missing,
    /// unreadable or names anything but a regular file.
    bool read(const std::string& path);
    /// What read_unless_head found.
    enum class Outcome { unopened, whole, head_only };
    /// Like read, but holds only the first `head_size` bytes when `stop_at(head)` is true on
    /// them: a file that must not be read whole is told by them. A file below
    /// `whole_at_once_bytes` is read whole by one read and told after; a larger one has its
    /// head read first and is never read further when stopped there.
    /// `listed` is what a listing of its folder showed: nothing is opened for no_file.
    Outcome read_unless_head(const std::string& path, Listed listed, std::size_t head_size,
                             bool (*stop_at)(std::string_view));
    static constexpr std::size_t whole_at_once_bytes = 64u << 10;
    /// Lets the bytes go.
    void clear() { release(); }
    /// Lets the bytes go but keeps their buffer for the next read when it holds at most `most`
    /// bytes, so that reading many small files in turn allocates once.
    void clear_keeping(std::size_t most) {
        if (capacity_ > most) release();
        size_ = 0;
    }
    /// The bytes read, valid until the next `read` or the end of this object.
    std::string_view text() const { return {data_, size_}; }

private:
    void reserve(std::size_t bytes);
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

/// A regular file held open for reads of chosen parts, so that a reader can take a song's tags
/// without reading the song.
class FileParts {
public:
    FileParts() = default;
    ~FileParts();
    FileParts(const FileParts&) = delete;
    FileParts& operator=(const FileParts&) = delete;

    /// Opens the regular file at `path`; false when FileBytes::read would refuse it.
    bool open(const std::string& path);
    /// The file's size when it was opened.
    std::uint64_t size() const { return size_; }
    /// Reads up to `room` bytes at `offset`; fewer only at the end of the file or on an error.
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t room);

private:
    std::intptr_t in_ = -1;
    std::uint64_t size_ = 0;
};

/// Re-points `stream` (an input stream such as stdin) at the regular file at `path`, read in
/// binary mode; when the path names no regular file the stream is left reading nothing.
/// Call it before anything was read from the stream.
void reopen_regular_input(const std::string& path, std::FILE* stream);
