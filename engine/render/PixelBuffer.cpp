#include "render/PixelBuffer.h"

#include <cstdint>
#include <cstdlib>

#include "render/PixelBlockPool.h"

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
namespace {

void* heapBlock(size_t bytes, bool cleared) {
    void* block = cleared ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(FROTHY_HEAP_PIXELS)
namespace {

constexpr size_t kLarge = size_t(1) << 20;
constexpr size_t kUnit = PixelBlockPool::kUnit;

// Maps a unit more than needed and keeps the aligned part, asked to use large pages.
void* mapAligned(size_t bytes) {
    void* mapped = mmap(nullptr, bytes + kUnit, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kUnit - 1) / kUnit * kUnit;
    if (aligned > start) munmap(mapped, aligned - start);
    const size_t after = start + bytes + kUnit - (aligned + bytes);
    if (after) munmap(reinterpret_cast<void*>(aligned + bytes), after);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void unmap(void* block, size_t bytes) { munmap(block, bytes); }

// One write a small page is enough for the system to back all of it.
void touch(void* block, size_t bytes) {
    auto* bytesOf = static_cast<volatile uint8_t*>(block);
    for (size_t at = 0; at < bytes; at += 4096) bytesOf[at] = 0;
}

// 8 MB kept, all of it ready at any time (a background and two popup pictures), made
// 4 MB at a time (a background's block).
PixelBlockPool& largeBlocks() {
    // Never destroyed: textures may give blocks back while the process exits.
    static PixelBlockPool* pool = new PixelBlockPool({mapAligned, unmap, touch}, {4 * kUnit, 4 * kUnit, 2 * kUnit});
    return *pool;
}

}  // namespace

void* allocatePixelMemory(size_t bytes, bool cleared) {
    if (bytes < kLarge || cleared) return heapBlock(bytes, cleared);
    if (bytes > SIZE_MAX / 4) throw std::bad_alloc();
    void* block = largeBlocks().take(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

void freePixelMemory(void* block, size_t bytes, bool cleared) noexcept {
    if (!block) return;
    if (bytes >= kLarge && !cleared)
        largeBlocks().give(block, bytes);
    else
        std::free(block);
}

bool claimPixelMemoryWarmUp() { return largeBlocks().claimWarmUp(); }
void warmPixelMemory() { largeBlocks().warm(); }
#else
void* allocatePixelMemory(size_t bytes, bool cleared) { return heapBlock(bytes, cleared); }

void freePixelMemory(void* block, size_t, bool) noexcept { std::free(block); }

bool claimPixelMemoryWarmUp() { return false; }
void warmPixelMemory() {}
#endif

}  // namespace engine
