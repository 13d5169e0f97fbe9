// Regular files on Windows: files on a disk only, opened by handle.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/regular_file.h"
#include "regular_file_io.h"
#include "wide_path.h"

namespace {

// Opens `path` only if it names a file on a disk: a device ("CON", "NUL", "COM1"), a pipe
// ("\\.\pipe\...") or a directory is refused. The open itself refuses a directory (it asks
// for no backup semantics); a device or pipe never blocks in CreateFileW, and the open handle
// tells its type. Under Wine the type query is the handle's first use, which fetches its
// descriptor from the server once for every later call, and the size query then costs no
// round trip (GetFileInformationByHandle cost two name look-ups and a mount manager request,
// more than the open itself). Returns INVALID_HANDLE_VALUE otherwise.
HANDLE open_regular(const std::string& bytes, std::size_t& size) {
    size = 0;
    // Wide calls: the lists name files in UTF-8 or in the ANSI code page (see wide_path).
    const std::wstring path = wide_path(bytes);
    if (path.empty()) return INVALID_HANDLE_VALUE;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return h;
    }
    LARGE_INTEGER bytes_held{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &bytes_held) || bytes_held.QuadPart < 0) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    const auto held = static_cast<unsigned long long>(bytes_held.QuadPart);
    size = held > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(held);
    return h;
}

}  // namespace

namespace regular_file_io {

// A listed regular file is opened as any other: the open and the type query are the calls any
// read needs (the type query fetches the descriptor that the read uses under Wine).
Input open(const std::string& path, std::size_t& size, bool) { return reinterpret_cast<Input>(open_regular(path, size)); }

std::size_t read_some(Input in, char* into, std::size_t room) {
    const DWORD ask = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
    DWORD got = 0;
    return ReadFile(reinterpret_cast<HANDLE>(in), into, ask, &got, nullptr) ? got : 0;
}

std::size_t read_at(Input in, std::uint64_t offset, char* into, std::size_t room) {
    std::size_t got = 0;
    while (got < room) {
        // A synchronous handle reads at the offset an OVERLAPPED names.
        OVERLAPPED at{};
        const std::uint64_t from = offset + got;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        const std::size_t left = room - got;
        const DWORD ask = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(in), into + got, ask, &n, &at) || n == 0) break;
        got += n;
    }
    return got;
}

void close(Input in) { CloseHandle(reinterpret_cast<HANDLE>(in)); }

char* allocate_buffer(std::size_t& capacity) {
    char* fresh = static_cast<char*>(std::malloc(capacity));
    if (fresh == nullptr) {
        throw std::bad_alloc();
    }
    return fresh;
}

void free_buffer(char* data, std::size_t) { std::free(data); }

}  // namespace regular_file_io

void reopen_regular_input(const std::string& path, std::FILE* stream) {
    int fd = -1;
    std::size_t size = 0;
    HANDLE h = open_regular(path, size);
    if (h != INVALID_HANDLE_VALUE) {
        fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
        if (fd < 0) {
            CloseHandle(h);
        }
    }
    if (fd < 0) {
        fd = _open("NUL", _O_RDONLY | _O_BINARY);  // reads nothing, like a closed input
    }
    if (fd < 0) {
        return;
    }
    // The stream has not been read yet, so moving its descriptor is all a reopen would do.
    std::clearerr(stream);
    _dup2(fd, _fileno(stream));
    _close(fd);
}
