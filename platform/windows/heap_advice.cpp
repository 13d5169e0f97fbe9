// No huge pages on Windows: its large pages need a privilege that the player does not hold. Its
// heap maps large blocks by themselves and gives them back when they are freed.
#include "platform/heap_advice.h"

#include <cstdlib>

void advise_huge_pages(const void*, std::size_t) {}

void advise_heap_growth() {}

void* allocate_large_block(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void free_large_block(void* block, std::size_t) { std::free(block); }

void give_back_free_heap() {}
