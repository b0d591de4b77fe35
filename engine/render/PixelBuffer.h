#pragma once

#include <memory>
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

}  // namespace engine
