/*
 * Holds on to mapped memory that was given back, so that later requests can reuse it instead of
 * going to the system. `_kept` lists the free ranges by address with touching ones joined, and
 * `_keptBytes` is their sum; `_mutex` guards both. take cuts from a kept range or maps a new one,
 * give returns a range and trims the surplus, and warm fills the pool ahead of demand.
 */
#include "render/PixelBlockPool.h"

#include <algorithm>

namespace engine {

PixelBlockPool::~PixelBlockPool() {
    for (const Block& block : _kept) _system.unmap(reinterpret_cast<void*>(block.start), block.bytes);
}

void* PixelBlockPool::take(size_t bytes) {
    // A request for 0 bytes still gets a block. give repeats this rounding, so it must be told the
    // same byte count as take.
    const size_t need = unitsFor(bytes ? bytes : 1);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The smallest kept block that is large enough; its front is handed out.
        auto best = _kept.end();
        for (auto it = _kept.begin(); it != _kept.end(); ++it)
            if (it->bytes >= need && (best == _kept.end() || it->bytes < best->bytes)) best = it;
        _taken = true;
        if (best != _kept.end()) {
            const uintptr_t start = best->start;
            _keptBytes -= need;
            if (best->bytes == need) {
                _kept.erase(best);
            } else {
                // The rest keeps its place in the address order: 3 units taken from a range of 8
                // leave 5, starting 3 units later.
                best->start += need;
                best->bytes -= need;
            }
            return reinterpret_cast<void*>(start);
        }
    }
    return _system.map(need);
}

void PixelBlockPool::give(void* block, size_t bytes) {
    if (!block) return;
    std::lock_guard<std::mutex> lock(_mutex);
    keep(reinterpret_cast<uintptr_t>(block), unitsFor(bytes ? bytes : 1));
    trim();
}

bool PixelBlockPool::claimWarmUp() {
    std::lock_guard<std::mutex> lock(_mutex);
    // The goal is capped at `keep`, because trim would unmap anything beyond it.
    if (!_taken || _claimed || _warming || _keptBytes >= std::min(_limits.reserve, _limits.keep)) return false;
    _claimed = true;
    return true;
}

void PixelBlockPool::warm() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_warming) return;
        _warming = true;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Checked anew each round, since other threads can take and give while mapping and
            // touching run without the lock.
            if (_keptBytes >= std::min(_limits.reserve, _limits.keep)) break;
        }
        const size_t bytes = unitsFor(_limits.warmBlock);
        void* block = _system.map(bytes);
        if (!block) break;
        _system.touch(block, bytes);
        std::lock_guard<std::mutex> lock(_mutex);
        keep(reinterpret_cast<uintptr_t>(block), bytes);
        trim();
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _warming = false;
    _claimed = false;
}

size_t PixelBlockPool::keptBytes() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _keptBytes;
}

// The caller must hold the lock. A range that closes the gap between two neighbours merges all
// three into one entry.
void PixelBlockPool::keep(uintptr_t start, size_t bytes) {
    _keptBytes += bytes;
    auto at = std::lower_bound(_kept.begin(), _kept.end(), start,
                               [](const Block& block, uintptr_t s) { return block.start < s; });
    const bool joinsBefore = at != _kept.begin() && std::prev(at)->start + std::prev(at)->bytes == start;
    const bool joinsAfter = at != _kept.end() && start + bytes == at->start;
    if (joinsBefore && joinsAfter) {
        std::prev(at)->bytes += bytes + at->bytes;
        _kept.erase(at);
    } else if (joinsBefore) {
        std::prev(at)->bytes += bytes;
    } else if (joinsAfter) {
        at->start = start;
        at->bytes += bytes;
    } else {
        _kept.insert(at, Block{start, bytes});
    }
}

void PixelBlockPool::trim() {
    while (_keptBytes > _limits.keep && !_kept.empty()) {
        auto largest = std::max_element(_kept.begin(), _kept.end(),
                                        [](const Block& a, const Block& b) { return a.bytes < b.bytes; });
        const size_t excess = unitsFor(_keptBytes - _limits.keep);
        // If the largest range is smaller than the excess, it goes entirely and the loop continues
        // with the next largest.
        const size_t cut = std::min(excess, largest->bytes);
        _system.unmap(reinterpret_cast<void*>(largest->start + largest->bytes - cut), cut);
        _keptBytes -= cut;
        if (cut == largest->bytes)
            _kept.erase(largest);
        else
            largest->bytes -= cut;
    }
}

}  // namespace engine
