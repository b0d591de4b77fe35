#include "render/WorkerPool.h"

#include <algorithm>

namespace engine {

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
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

void WorkerPool::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _tasks.push_back(std::move(task));
    }
    _wake.notify_one();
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
    lock.unlock();
    _wake.notify_all();
    lock.lock();
    // The caller takes its share instead of sitting idle.
    while (_next < _count) {
        const int i = _next++;
        lock.unlock();
        job(context, i);
        lock.lock();
        --_remaining;
    }
    _batchDone.wait(lock, [this] { return _remaining == 0; });
    _job = nullptr;
    _context = nullptr;
    _count = _next = 0;
}

void WorkerPool::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || _next < _count || !_tasks.empty(); });
        if (_next < _count) {
            const int i = _next++;
            void (*job)(void*, int) = _job;
            void* context = _context;
            lock.unlock();
            job(context, i);
            lock.lock();
            if (--_remaining == 0) _batchDone.notify_all();
        } else if (!_tasks.empty()) {
            std::function<void()> task = std::move(_tasks.front());
            _tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
        } else if (_stopping) {
            return;
        }
    }
}

}  // namespace engine
