// Reading the lyrics files of a playlist ahead of their parser: a few threads fetch the bytes,
// the caller takes each file in list order and does all the parsing itself.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// What the readers did with one file.
enum class Fetched {
    unopened,        // missing, unreadable, not a regular file, or larger than memory
    whole,           // its bytes are given
    read_by_caller,  // a tagged song, or a read that failed for lack of memory: read it at once
};

/// Fetches the files at `paths` with one reading thread (up to eight while reads wait for
/// a disk), a bounded number of files and bytes ahead, after one listing of each folder that
/// many of them share, and calls `use(i, fetched, bytes)` on the calling thread for every file
/// in list order; `bytes` is valid during the call, and no reader looks at `paths[i]`
/// again, so `use` may move it out. A tagged song (is_tagged_media) has only its first bytes
/// read. Without threads it reads the files itself, one at a time.
void fetch_in_order(const std::vector<std::string>& paths,
                    const std::function<void(std::size_t, Fetched, std::string_view)>& use);
