#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace engine {

// Growing a vector with this allocator leaves the new elements as they come from the heap:
// a picture's pixel memory is written whole by its decoder, and zero-filling megabytes first
// only costs time on the thread that asks for it.
template <class T>
struct NoFillAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = NoFillAllocator<U>;
    };
    NoFillAllocator() = default;
    template <class U>
    NoFillAllocator(const NoFillAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Pixel memory: `resize` does not clear what it adds (`assign(n, 0)` still does).
template <class T>
using PixelBuffer = std::vector<T, NoFillAllocator<T>>;

// Cleared memory from the C heap: a large block comes from the system already zero, so a cleared
// render target costs nothing until its pages are first drawn on (by the workers, in bands).
template <class T>
struct ClearedAllocator {
    using value_type = T;
    ClearedAllocator() = default;
    template <class U>
    ClearedAllocator(const ClearedAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;  // already zero
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ClearedAllocator<U>&) const noexcept {
        return true;
    }
};

// Pixel memory that starts cleared.
template <class T>
using ClearedPixels = std::vector<T, ClearedAllocator<T>>;

}  // namespace engine
