#pragma once

#include <jni.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "java/JavaAds.h"
#include "java/JavaAlbum.h"
#include "java/JavaCamera.h"
#include "java/JavaGlView.h"
#include "java/JavaSystemFunction.h"
#include "java/SimJavaVM.h"

namespace engine {

class JavaThread;

// The whole simulated Java side of the app behind its own VM: camera, album, drawing view,
// system functions and the six ad kinds. Every call the game makes is in the call log.
//
// What the Java side does of its own accord (reports, ad events, handing objects over) runs
// on its Java thread, at game time: work is scheduled for a moment of game time and the host
// pumps it with advance(gameSeconds), which delivers everything due and returns when it has
// run. Nothing reads the wall clock, so a run is the same every time.
class JavaSide {
public:
    struct Settings {
        std::string storagePath;  // empty: a "frothy-storage" folder in the system's temporary folder
        bool tablet = false;
        float densityScale = 2.0f;
    };

    JavaSide();
    explicit JavaSide(Settings settings);
    ~JavaSide();
    JavaSide(const JavaSide&) = delete;
    JavaSide& operator=(const JavaSide&) = delete;

    SimJavaVM& vm() { return _vm; }
    JavaVM* javaVM() { return _vm.javaVM(); }
    JavaCallLog& callLog() { return _vm.callLog(); }

    JavaCamera& camera() { return _camera; }
    JavaAlbum& album() { return _album; }
    JavaGlView& glView() { return _glView; }
    JavaSystemFunction& systemFunction() { return _systemFunction; }
    JavaAds& ads(JavaAdKind kind) { return *_ads[static_cast<size_t>(kind)]; }

    // Loads the program as a library would be (JNI_OnLoad when it has one), then hands the
    // system-function object and the six ad objects over; returns when that has run.
    void start();
    // Takes the system-function object back; returns when that has run.
    void stop();

    // Runs `work` on the Java thread once game time reaches now + delay.
    void schedule(double delaySeconds, std::function<void(JNIEnv*)> work);
    double gameTime() const;
    // Moves game time forward (never back) and delivers what is due, returning when it has run.
    void advance(double gameSeconds);
    // The same without waiting: the caller goes on while the Java thread delivers.
    void advanceAsync(double gameSeconds);
    void waitIdle();
    bool isIdle() const;
    // The Java thread, for checks that a native ran there.
    JavaThread& thread() { return *_thread; }

private:
    struct Pending {
        double due;
        uint64_t order;
        std::function<void(JNIEnv*)> work;
    };

    void runDue(JNIEnv* env);

    SimJavaVM _vm;
    JavaCamera _camera;
    JavaAlbum _album;
    JavaGlView _glView;
    JavaSystemFunction _systemFunction;
    std::array<std::unique_ptr<JavaAds>, kJavaAdKindCount> _ads;

    mutable std::mutex _mutex;
    double _now = 0;
    uint64_t _order = 0;
    std::vector<Pending> _pending;
    bool _started = false;
    std::unique_ptr<JavaThread> _thread;  // last: it ends first, while everything it touches lives
};

}  // namespace engine
