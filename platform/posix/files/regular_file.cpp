// Regular files on Linux: opened without blocking, read into a buffer of huge pages when large.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "huge_page.h"
#include "platform/heap_advice.h"
#include "platform/regular_file.h"
#include "regular_file_io.h"

namespace {

// Opens `path` only if it is a regular file. The first stat (or its folder's listing, with
// `listed_regular`) keeps a device or a FIFO from being opened at all (opening one can act on
// it: a tape rewinds, a serial line's signals rise, a writer waiting on the FIFO is let
// through); O_NONBLOCK and the second stat, on the open descriptor, cover a path that was
// swapped for something else in between. Returns -1 otherwise.
int open_regular(const std::string& path, struct stat& st, bool listed_regular = false) {
    if (!listed_regular && (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) {
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

namespace regular_file_io {

Input open(const std::string& path, std::size_t& size, bool listed_regular) {
    struct stat st {};
    const int fd = open_regular(path, st, listed_regular);
    size = fd >= 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return fd;
}

std::size_t read_some(Input in, char* into, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(in), into, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

std::size_t read_at(Input in, std::uint64_t offset, char* into, std::size_t room) {
    std::size_t got = 0;
    while (got < room) {
        const ssize_t n = ::pread(static_cast<int>(in), into + got, room - got, static_cast<off_t>(offset + got));
        if (n == 0 || (n < 0 && errno != EINTR)) break;
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    return got;
}

void close(Input in) { ::close(static_cast<int>(in)); }

// Large buffers are mappings of their own with huge pages, so filling them costs a few faults
// instead of one per 4 KiB; none is zero-filled.
char* allocate_buffer(std::size_t& capacity) {
    if (capacity >= huge_page) {
        capacity = (capacity + huge_page - 1) / huge_page * huge_page;
        void* map = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) {
            throw std::bad_alloc();
        }
        advise_huge_pages(map, capacity);
        return static_cast<char*>(map);
    }
    char* fresh = static_cast<char*>(std::malloc(capacity));
    if (fresh == nullptr) {
        throw std::bad_alloc();
    }
    return fresh;
}

void free_buffer(char* data, std::size_t capacity) {
    if (capacity >= huge_page) {
        ::munmap(data, capacity);
    } else {
        std::free(data);
    }
}

}  // namespace regular_file_io

void reopen_regular_input(const std::string& path, std::FILE* stream) {
    struct stat st {};
    int fd = open_regular(path, st);
    if (fd < 0) {
        fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // reads nothing, like a closed input
    }
    if (fd < 0) {
        return;
    }
    // The stream has not been read yet, so moving its descriptor is all a reopen would do.
    std::clearerr(stream);
    ::dup2(fd, ::fileno(stream));
    ::close(fd);
}
