// Arrays that a load fills once and drops at its end, in blocks of their own: huge pages where
// the system offers them, and every byte back to the system when the load is over.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "platform/heap_advice.h"

/// An allocator over allocate_large_block; a failure throws std::bad_alloc like new does.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        void* block = allocate_large_block(n * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) { free_large_block(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const LargeBlockAllocator<U>&) const {
        return false;
    }
};

/// A vector for the scratch arrays of a load.
template <class T>
using LargeArray = std::vector<T, LargeBlockAllocator<T>>;
