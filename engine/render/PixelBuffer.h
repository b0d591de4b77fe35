#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace engine {

// Memory for pictures and render targets. A picture's block of a megabyte or more comes from a
// pool of large-page blocks kept for reuse (see PixelBlockPool): a fresh block costs the system
// a fault on its first touch, which on a phone-sized screen was most of the cost of showing a new
// background. Cleared blocks (render targets) and smaller ones come from the C heap, which hands
// out large cleared blocks straight from the system and reuses freed ones.
void* allocatePixelMemory(size_t bytes, bool cleared);
void freePixelMemory(void* block, size_t bytes, bool cleared) noexcept;
// Whether the pool's reserve of touched blocks is short and nobody tops it up yet; a true answer
// is a promise to call `warmPixelMemory`, which tops it up (a worker's job, between frames).
bool claimPixelMemoryWarmUp();
void warmPixelMemory();

// Growing a vector with this allocator leaves the new elements as they come (`Cleared`: zero):
// a picture's pixels are written whole by its decoder, and filling megabytes first only costs
// time on the thread that asks for them.
template <class T, bool Cleared>
struct PixelAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = PixelAllocator<U, Cleared>;
    };
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U, Cleared>&) noexcept {}

    T* allocate(size_t n) { return static_cast<T*>(allocatePixelMemory(n * sizeof(T), Cleared)); }
    void deallocate(T* p, size_t n) noexcept { freePixelMemory(p, n * sizeof(T), Cleared); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }
    template <class U>
    bool operator==(const PixelAllocator<U, Cleared>&) const noexcept {
        return true;
    }
};

// Pixels that `resize` does not clear (`assign(n, 0)` still does).
template <class T>
using PixelBuffer = std::vector<T, PixelAllocator<T, false>>;

// Pixels that start cleared: a render target.
template <class T>
using ClearedPixels = std::vector<T, PixelAllocator<T, true>>;

}  // namespace engine
