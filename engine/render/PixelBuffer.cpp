#include "render/PixelBuffer.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// The address sanitizer watches heap blocks only, so its builds keep every block on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define FROTHY_HEAP_PIXELS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FROTHY_HEAP_PIXELS 1
#endif
#endif

namespace engine {
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(FROTHY_HEAP_PIXELS)
namespace {

constexpr size_t kLarge = size_t(1) << 20;
constexpr size_t kLargePage = size_t(2) << 20;

size_t roundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

void* allocatePixelMemory(size_t bytes, bool cleared) {
    if (bytes >= kLarge && !cleared) {
        if (bytes > SIZE_MAX / 4) throw std::bad_alloc();
        // Map a large page more than needed and keep the aligned part.
        const size_t size = roundUp(bytes, kLargePage);
        void* mapped = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = roundUp(start, kLargePage);
        if (aligned > start) munmap(mapped, aligned - start);
        const size_t after = start + size + kLargePage - (aligned + size);
        if (after) munmap(reinterpret_cast<void*>(aligned + size), after);
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
    void* block = cleared ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void freePixelMemory(void* block, size_t bytes, bool cleared) noexcept {
    if (!block) return;
    if (bytes >= kLarge && !cleared) {
        munmap(block, roundUp(bytes, kLargePage));
        return;
    }
    std::free(block);
}
#else
void* allocatePixelMemory(size_t bytes, bool cleared) {
    void* block = cleared ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void freePixelMemory(void* block, size_t, bool) noexcept { std::free(block); }
#endif

}  // namespace engine
