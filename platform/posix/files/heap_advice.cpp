// Huge pages on Linux: madvise over whole 2 MiB pages, and a heap that grows in steps large
// enough to hold some.
#include "platform/heap_advice.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "huge_page.h"

namespace {

std::size_t whole_huge_pages(std::size_t bytes) { return (bytes + huge_page - 1) / huge_page * huge_page; }

}  // namespace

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

void* allocate_large_block(std::size_t bytes) {
    if (bytes < huge_page) return std::malloc(bytes == 0 ? 1 : bytes);
    // Mapped one huge page larger and cut to a huge page boundary at both ends: a mapping that
    // malloc makes starts anywhere, and its first and last 2 MiB would fault page by page.
    const std::size_t size = whole_huge_pages(bytes);
    if (size < bytes || size + huge_page < size) return nullptr;
    void* map = ::mmap(nullptr, size + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(map);
    const auto start = (first + huge_page - 1) / huge_page * huge_page;
    if (start > first) ::munmap(map, start - first);
    if (const std::size_t after = first + huge_page - start) ::munmap(reinterpret_cast<void*>(start + size), after);
    ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void free_large_block(void* block, std::size_t bytes) {
    if (bytes < huge_page) {
        std::free(block);
    } else if (block != nullptr) {
        ::munmap(block, whole_huge_pages(bytes));
    }
}

void give_back_free_heap() { ::malloc_trim(0); }
