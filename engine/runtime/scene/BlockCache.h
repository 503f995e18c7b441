// Small blocks kept for reuse by the thread that frees them. The lives that references share,
// the states of timed sequences and their coroutine frames are made and dropped many times a
// second in play; kept here, a steady frame asks the heap for none of them. Under the sanitizers
// every block goes to the heap and back, so that a use after free is still caught.
#pragma once

#include <cstddef>

namespace rt::detail {

void* CacheAllocate(std::size_t size);
void CacheFree(void* p, std::size_t size) noexcept;

// For std::allocate_shared: the object and its count in one cached block.
template <class T>
struct CachedAllocator {
    using value_type = T;
    CachedAllocator() = default;
    template <class U>
    CachedAllocator(const CachedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(CacheAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { CacheFree(p, n * sizeof(T)); }
    friend bool operator==(const CachedAllocator&, const CachedAllocator&) { return true; }
};

}  // namespace rt::detail
