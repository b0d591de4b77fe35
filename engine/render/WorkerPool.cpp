#include "render/WorkerPool.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// How long a worker watches for more work after its last, before it sleeps: about the gap
// between the lists of one frame (a render texture drawn, then the screen).
constexpr std::chrono::microseconds kLinger{60};
// How long workers told that a batch is coming watch for it: longer than a busy frame's recording.
constexpr std::chrono::microseconds kExpect{4000};

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

int WorkerPool::defaultThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 1 : int(std::min(cores, 8u));
}

WorkerPool* WorkerPool::getInstance() {
    // Never destroyed: pictures may still be decoding while the process exits.
    static WorkerPool* pool = new WorkerPool(defaultThreadCount());
    return pool;
}

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(threads, 1); ++i) _threads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _pending.store(true, std::memory_order_release);
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

void WorkerPool::post(std::function<void()> task) {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _tasks.push_back(std::move(task));
        _pending.store(true, std::memory_order_release);
        wake = _sleeping > 0;
    }
    if (wake) _wake.notify_one();
}

void WorkerPool::expectBatch() {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _watchUntil = Clock::now() + kExpect;
        wake = _sleeping > 0;
    }
    if (wake) _wake.notify_all();
}

bool WorkerPool::watchFor(Clock::time_point until) const {
    for (int spins = 0;; ++spins) {
        if (_pending.load(std::memory_order_acquire)) return true;
        relax();
        // The clock is read now and then: it costs more than a pause.
        if (spins % 64 == 63 && Clock::now() >= until) return false;
    }
}

void WorkerPool::run(int count, void (*job)(void*, int), void* context) {
    if (count <= 0) return;
    if (count == 1) {
        job(context, 0);
        return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _job = job;
    _context = context;
    _count = count;
    _next = 0;
    _remaining = count;
    // The batch is here: workers with no band of it sleep rather than take the cores of those
    // that have one.
    _watchUntil = {};
    _pending.store(true, std::memory_order_release);
    const bool wake = _sleeping > 0;
    lock.unlock();
    if (wake) _wake.notify_all();
    lock.lock();
    // The caller takes its share instead of sitting idle.
    while (_next < _count) {
        const int i = _next++;
        if (!hasWork()) _pending.store(_stopping, std::memory_order_release);
        lock.unlock();
        job(context, i);
        lock.lock();
        --_remaining;
    }
    if (_remaining > 0) {
        // The last bands are a moment away: watch for them rather than sleep.
        lock.unlock();
        const Clock::time_point until = Clock::now() + kLinger;
        for (int spins = 0; _remaining.load(std::memory_order_acquire) > 0; ++spins) {
            relax();
            if (spins % 64 == 63 && Clock::now() >= until) break;
        }
        lock.lock();
        _batchDone.wait(lock, [this] { return _remaining == 0; });
    }
    _job = nullptr;
    _context = nullptr;
    _count = _next = 0;
}

void WorkerPool::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    Clock::time_point lastWork = Clock::now();
    for (;;) {
        if (_next < _count) {
            const int i = _next++;
            if (!hasWork()) _pending.store(_stopping, std::memory_order_release);
            void (*job)(void*, int) = _job;
            void* context = _context;
            lock.unlock();
            job(context, i);
            lock.lock();
            if (--_remaining == 0) _batchDone.notify_all();
            lastWork = Clock::now();
        } else if (!_tasks.empty()) {
            std::function<void()> task = std::move(_tasks.front());
            _tasks.pop_front();
            if (!hasWork()) _pending.store(_stopping, std::memory_order_release);
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            lastWork = Clock::now();
        } else if (_stopping) {
            return;
        } else {
            const Clock::time_point until = std::max(lastWork + kLinger, _watchUntil);
            if (Clock::now() < until) {
                lock.unlock();
                watchFor(until);
                lock.lock();
                continue;
            }
            ++_sleeping;
            _wake.wait(lock, [this] { return _stopping || hasWork() || Clock::now() < _watchUntil; });
            --_sleeping;
            lastWork = Clock::now() - kLinger;  // woken to watch, not after work of its own
        }
    }
}

}  // namespace engine
