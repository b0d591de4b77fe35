#pragma once

#include <jni.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class SimJavaVM;

// A thread of the Java side, attached to the VM for its whole life: runs posted work in order,
// each piece inside a local frame of its own, as a Java looper thread does.
class JavaThread {
public:
    explicit JavaThread(SimJavaVM& vm);
    // Runs what is queued, then detaches and ends.
    ~JavaThread();
    JavaThread(const JavaThread&) = delete;
    JavaThread& operator=(const JavaThread&) = delete;

    void post(std::function<void(JNIEnv*)> work);
    // Blocks until everything posted so far, and whatever that posted, has run.
    void waitIdle();
    bool isIdle() const;
    std::thread::id id() const { return _thread.get_id(); }

private:
    void run();

    SimJavaVM& _vm;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void(JNIEnv*)>> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
