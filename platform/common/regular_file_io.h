// What each system gives the file reader: a regular file opened without ever blocking, read in
// pieces, closed, and the memory its bytes are read into. Private to platform_common: the reader in common/ and each system's file
// calls (posix/files/, windows/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace regular_file_io {
/// An open input file: a descriptor or a handle.
using Input = std::intptr_t;
/// What open gives when nothing was opened.
constexpr Input none = -1;
/// Opens `path` for reading only when it names a regular file; `size` gets its size then.
/// `listed_regular`: its folder's listing showed a regular file there, so no look is needed
/// before the open (the open file is still checked).
Input open(const std::string& path, std::size_t& size, bool listed_regular = false);
/// Reads up to `room` bytes into `into`; 0 at the end of the file or on a read error.
std::size_t read_some(Input in, char* into, std::size_t room);
/// Reads up to `room` bytes at `offset`, not moving the file position; fewer only at the end
/// of the file or on a read error.
std::size_t read_at(Input in, std::uint64_t offset, char* into, std::size_t room);
/// Closes what open opened.
void close(Input in);
/// Memory for at least `capacity` bytes, not zero-filled; `capacity` is raised to what was
/// really taken. Throws std::bad_alloc when there is none.
char* allocate_buffer(std::size_t& capacity);
/// Gives back what allocate_buffer gave, with the capacity it gave; null is allowed.
void free_buffer(char* data, std::size_t capacity);
}  // namespace regular_file_io
