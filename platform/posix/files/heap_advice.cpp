// Huge pages on Linux: madvise over whole 2 MiB pages, and a heap that grows in steps large
// enough to hold some.
#include "platform/heap_advice.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

#include "huge_page.h"

void advise_huge_pages(const void* data, std::size_t bytes) {
    // Only whole 2 MiB pages inside the range can become huge pages.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + huge_page - 1) / huge_page * huge_page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / huge_page * huge_page;
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
}

void advise_heap_growth() {
    // The heap grows in large steps, so that each step is advised before much of it is used;
    // the part never used stays virtual and costs no memory.
    constexpr int heap_step = 64 << 20;
    static std::mutex mutex;
    static std::uintptr_t advised = 0;
    std::lock_guard<std::mutex> lock(mutex);
    const auto top = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (advised == 0) {
        ::mallopt(M_TOP_PAD, heap_step);
    } else if (top > advised) {
        advise_huge_pages(reinterpret_cast<const void*>(advised), top - advised);
    }
    advised = top;
}
