#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace {

// Opens `path` only if it is a regular file. The first stat keeps a FIFO from being opened at
// all (that open would block); O_NONBLOCK and the second stat, on the open descriptor, cover a
// path that was swapped for something else in between. Returns -1 otherwise.
int open_regular(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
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

// Reads from `fd` until its end into `bytes`, starting with room for `expected` bytes.
// A read error ends the input like the end of the file, as it does for a stream.
void read_all(int fd, std::size_t expected, std::string& bytes) {
    // One byte more than the size, so that reaching the end needs no second growth.
    bytes.resize(expected + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() * 2);  // the file grew since it was measured
        }
        const ssize_t n = ::read(fd, &bytes[used], bytes.size() - used);
        if (n > 0) {
            used += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    bytes.resize(used);
}

}  // namespace

bool read_regular_file(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = open_regular(path);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const std::size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    read_all(fd, size, bytes);
    ::close(fd);
    return true;
}

void reopen_regular_input(const std::string& path, std::FILE* stream) {
    int fd = open_regular(path);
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
