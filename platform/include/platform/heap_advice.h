// Hints for the memory that lyric texts are loaded into: fewer page faults while large arrays
// and the heap fill, nothing changed in what the memory holds.
#pragma once

#include <cstddef>

/// Asks for huge pages under a large array, where the system offers them: far fewer page
/// faults while it is filled. Only a hint; nothing changes in what the memory holds.
void advise_huge_pages(const void* data, std::size_t bytes);

/// Asks for huge pages under the part of the heap that grew since the last call, before much of
/// it is used: a lyrics file's lines get their text from there. Call it every so many lines
/// while filling records. Only a hint, like advise_huge_pages.
void advise_heap_growth();
