// No such hints on Windows: its large pages need a privilege that the player does not hold.
#include "platform/heap_advice.h"

void advise_huge_pages(const void*, std::size_t) {}

void advise_heap_growth() {}
