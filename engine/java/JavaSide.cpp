#include "java/JavaSide.h"

#include <algorithm>
#include <filesystem>

#include "java/JavaThread.h"

namespace engine {

JavaSide::JavaSide() : JavaSide(Settings{}) {}

JavaSide::JavaSide(Settings settings)
    : _camera(*this), _album(*this), _glView(*this), _systemFunction(*this),
      _thread(std::make_unique<JavaThread>(_vm)) {
    for (int i = 0; i < kJavaAdKindCount; ++i) _ads[i] = std::make_unique<JavaAds>(*this, static_cast<JavaAdKind>(i));
    if (settings.storagePath.empty())
        settings.storagePath = (std::filesystem::temp_directory_path() / "frothy-storage").string();
    _systemFunction.setStoragePath(settings.storagePath);
    _systemFunction.setTablet(settings.tablet);
    _systemFunction.setDensityScale(settings.densityScale);
}

JavaSide::~JavaSide() { _thread.reset(); }

void JavaSide::start() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_started) return;
        _started = true;
    }
    schedule(0, [this](JNIEnv*) {
        if (void* onLoad = _vm.findNative("JNI_OnLoad"))
            reinterpret_cast<jint (*)(JavaVM*, void*)>(onLoad)(_vm.javaVM(), nullptr);
    });
    _systemFunction.handOver();
    for (auto& ads : _ads) ads->handOver();
    advance(gameTime());
}

void JavaSide::stop() {
    _systemFunction.takeBack();
    advance(gameTime());
}

void JavaSide::schedule(double delaySeconds, std::function<void(JNIEnv*)> work) {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back({_now + std::max(0.0, delaySeconds), _order++, std::move(work)});
}

double JavaSide::gameTime() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _now;
}

void JavaSide::advance(double gameSeconds) {
    advanceAsync(gameSeconds);
    waitIdle();
}

void JavaSide::advanceAsync(double gameSeconds) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _now = std::max(_now, gameSeconds);
    }
    _thread->post([this](JNIEnv* env) { runDue(env); });
}

void JavaSide::waitIdle() { _thread->waitIdle(); }

bool JavaSide::isIdle() const { return _thread->isIdle(); }

// Earliest first, in the order scheduled among equals; work scheduled while this runs and
// already due runs in the same pass.
void JavaSide::runDue(JNIEnv* env) {
    for (;;) {
        std::function<void(JNIEnv*)> work;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            auto next = std::min_element(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (next == _pending.end() || next->due > _now) return;
            work = std::move(next->work);
            _pending.erase(next);
        }
        SimJavaVM::LocalFrame frame(env);
        work(env);
    }
}

}  // namespace engine
