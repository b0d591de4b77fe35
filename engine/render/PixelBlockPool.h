#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

// Large picture blocks kept for reuse. Memory fresh from the system costs a fault on its first
// touch, and on a machine that backs its memory lazily (a phone under pressure, a virtual
// machine) a large page can take milliseconds: a popup whose background waits for that misses
// its frame. So blocks that textures give back are kept for the next picture, and a reserve of
// blocks already touched is topped up on a worker between frames, off every frame's path.
//
// Blocks are whole units (one large page, 2 MB) at unit-aligned addresses. A kept block larger
// than a request is split; blocks given back next to each other are joined again.
class PixelBlockPool {
public:
    static constexpr size_t kUnit = size_t(2) << 20;

    // Where the memory comes from: `map` returns a unit-aligned block of `bytes` (a multiple of
    // the unit) or null; `unmap` returns any unit-aligned part of what was mapped; `touch` makes
    // the system back a block now.
    struct System {
        void* (*map)(size_t bytes);
        void (*unmap)(void* block, size_t bytes);
        void (*touch)(void* block, size_t bytes);
    };
    struct Limits {
        size_t reserve;  // touched bytes `warm` keeps ready
        size_t keep;     // at most this many bytes are kept; more are returned to the system
        size_t warmBlock;  // the size of the blocks `warm` maps
    };

    PixelBlockPool(System system, Limits limits) : _system(system), _limits(limits) {}
    ~PixelBlockPool();
    PixelBlockPool(const PixelBlockPool&) = delete;
    PixelBlockPool& operator=(const PixelBlockPool&) = delete;

    // A block of at least `bytes` (whole units), kept or mapped; null when the system has none.
    void* take(size_t bytes);
    // Gives back a block `take` handed out for `bytes`.
    void give(void* block, size_t bytes);
    // Whether the reserve is short (once a block has been taken) and nobody is topping it up
    // yet. A true answer is a promise to call `warm`.
    bool claimWarmUp();
    // Tops the reserve up; a thread that finds another already doing it returns at once.
    void warm();

    size_t keptBytes() const;
    static size_t unitsFor(size_t bytes) { return (bytes + kUnit - 1) / kUnit * kUnit; }

private:
    struct Block {
        uintptr_t start;
        size_t bytes;
    };
    // Adds a block to the kept ones in address order, joining it to its neighbours; the lock is held.
    void keep(uintptr_t start, size_t bytes);
    // Returns the kept bytes above the limit to the system, from the largest block; the lock is held.
    void trim();

    System _system;
    Limits _limits;
    mutable std::mutex _mutex;
    std::vector<Block> _kept;  // in address order, never touching each other
    size_t _keptBytes = 0;
    bool _taken = false;    // a block has been handed out
    bool _claimed = false;  // a warm-up is promised
    bool _warming = false;
};

}  // namespace engine
