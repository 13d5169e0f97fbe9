// Hints for the memory that lyric texts are loaded into: fewer page faults while large arrays
// and the heap fill, nothing changed in what the memory holds; and the blocks for the large
// arrays a load needs only while it runs.
#pragma once

#include <cstddef>

/// Asks for huge pages under a large array, where the system offers them: far fewer page
/// faults while it is filled. Only a hint; nothing changes in what the memory holds.
void advise_huge_pages(const void* data, std::size_t bytes);

/// Asks for huge pages under the part of the heap that grew since the last call, before much of
/// it is used: a lyrics file's lines get their text from there. Call it every so many lines
/// while filling records. Only a hint, like advise_huge_pages.
void advise_heap_growth();

/// A block of `bytes` for a large array that lives only while a file loads: a large one is a
/// mapping of its own, in huge pages where the system offers them, whole, and back to the
/// system as soon as it is freed. Null when no memory is left.
void* allocate_large_block(std::size_t bytes);

/// Frees a block from allocate_large_block; `bytes` as asked for then.
void free_large_block(void* block, std::size_t bytes);

/// Gives the heap's free memory back to the system where the allocator keeps it after a large
/// load, so that what stays resident is what the records hold.
void give_back_free_heap();
