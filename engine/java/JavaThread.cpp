#include "java/JavaThread.h"

#include "java/SimJavaVM.h"

namespace engine {

JavaThread::JavaThread(SimJavaVM& vm) : _vm(vm), _thread([this] { run(); }) {}

JavaThread::~JavaThread() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void JavaThread::post(std::function<void(JNIEnv*)> work) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(work));
    }
    _wake.notify_all();
}

void JavaThread::waitIdle() {
    if (std::this_thread::get_id() == _thread.get_id()) return;  // the work itself cannot wait for its end
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

bool JavaThread::isIdle() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.empty() && !_busy;
}

void JavaThread::run() {
    JNIEnv* env = _vm.attachCurrentThread();
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) break;
        auto work = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        {
            SimJavaVM::LocalFrame frame(env);
            work(env);
        }
        lock.lock();
        _busy = false;
        if (_queue.empty()) _idle.notify_all();
    }
    lock.unlock();
    _vm.detachCurrentThread();
}

}  // namespace engine
