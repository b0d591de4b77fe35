#pragma once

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

private:
    void run(int count, void (*job)(void*, int), void* context);
    void work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _batchDone;
    void (*_job)(void*, int) = nullptr;
    void* _context = nullptr;
    int _count = 0;
    int _next = 0;
    int _remaining = 0;
    std::deque<std::function<void()>> _tasks;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace engine
