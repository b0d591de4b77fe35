#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The renderer's fixed set of worker threads: it plays a frame's draw list back in bands and
// decodes pictures ahead. Only the engine thread hands it work. A batch (`forEach`) is shared
// between the workers and the calling thread, which waits for the whole batch; posted tasks run
// when no batch work is waiting.
//
// Waking a sleeping thread costs far more than a band of a small frame, so a worker that runs
// out of work watches for more for a short while before it sleeps, and `expectBatch` lets the
// workers wake while the engine thread is still recording the frame they will play.
class WorkerPool {
public:
    // At most 8 workers; one on a machine with one core.
    static WorkerPool* getInstance();
    static int defaultThreadCount();

    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int getThreadCount() const { return int(_threads.size()); }

    // Runs job(i) for every i in [0, count) and returns when all have run. Not reentrant.
    template <class Job>
    void forEach(int count, Job&& job) {
        run(count, [](void* context, int i) { (*static_cast<std::remove_reference_t<Job>*>(context))(i); }, &job);
    }
    // Runs the task on a worker, later.
    void post(std::function<void()> task);
    // A batch is coming soon: sleeping workers wake and watch for it (for a few milliseconds at
    // most) instead of being woken when it arrives.
    void expectBatch();

private:
    using Clock = std::chrono::steady_clock;
    void run(int count, void (*job)(void*, int), void* context);
    void work();
    // Whether there is batch work or a task for a worker; the lock is held.
    bool hasWork() const { return _next < _count || !_tasks.empty(); }
    // Watches `_pending` without the lock until it rises or `until` passes.
    bool watchFor(Clock::time_point until) const;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _batchDone;
    void (*_job)(void*, int) = nullptr;
    void* _context = nullptr;
    int _count = 0;
    int _next = 0;
    std::atomic<int> _remaining{0};  // changed under the lock, watched without it
    int _sleeping = 0;  // workers waiting on `_wake`
    std::deque<std::function<void()>> _tasks;
    bool _stopping = false;
    Clock::time_point _watchUntil{};  // workers watch for work rather than sleep until then
    // Mirrors hasWork() (and _stopping) for the workers that watch without the lock.
    std::atomic<bool> _pending{false};
    std::vector<std::thread> _threads;
};

}  // namespace engine
