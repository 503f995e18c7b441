// The block cache: a free list per size (16-byte steps up to 1 KiB) on each thread.
#include "runtime/scene/BlockCache.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUENDRAL_CACHE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENDRAL_CACHE_BLOCKS 0
#endif
#endif
#ifndef QUENDRAL_CACHE_BLOCKS
#define QUENDRAL_CACHE_BLOCKS 1
#endif

namespace rt::detail {

#if QUENDRAL_CACHE_BLOCKS
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kSizes = 64;      // blocks up to kGrain * kSizes bytes are kept
constexpr std::size_t kKeepEach = 1024;  // beyond this many free blocks of a size, back to the heap

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so that it stays usable while the thread's other objects are destroyed.
struct Lists {
    FreeBlock* head[kSizes];
    std::size_t count[kSizes];
    bool open;    // the guard below is in place
    bool closed;  // the thread is ending: blocks go straight back to the heap
};
thread_local Lists t_lists{};

// Returns the kept blocks when the thread ends.
struct Guard {
    ~Guard() {
        t_lists.closed = true;
        for (std::size_t i = 0; i < kSizes; ++i)
            while (FreeBlock* b = t_lists.head[i]) {
                t_lists.head[i] = b->next;
                ::operator delete(b);
            }
    }
};
thread_local Guard t_guard;

std::size_t SizeIndex(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* CacheAllocate(std::size_t size) {
    const std::size_t i = SizeIndex(size);
    if (i >= kSizes) return ::operator new(size);
    // Always of the full step: another thread may keep it for any request of its size.
    if (t_lists.closed) return ::operator new((i + 1) * kGrain);
    if (FreeBlock* b = t_lists.head[i]) {
        t_lists.head[i] = b->next;
        --t_lists.count[i];
        return b;
    }
    if (!t_lists.open) {
        t_lists.open = true;
        (void)&t_guard;  // made on first use, so that it is destroyed when the thread ends
    }
    return ::operator new((i + 1) * kGrain);
}

void CacheFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t i = SizeIndex(size);
    if (i >= kSizes || t_lists.closed || !t_lists.open || t_lists.count[i] >= kKeepEach) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_lists.head[i];
    t_lists.head[i] = b;
    ++t_lists.count[i];
}
#else
void* CacheAllocate(std::size_t size) { return ::operator new(size); }
void CacheFree(void* p, std::size_t) noexcept { ::operator delete(p); }
#endif

}  // namespace rt::detail
