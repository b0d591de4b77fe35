#pragma once

#include <functional>
#include <mutex>

namespace engine {

class JavaClass;
class JavaSide;

// The Java side's drawing view, whose static `setMultTouch` decides whether two-finger touches
// reach the engine. The host wires the hook to the engine's multi-touch switch.
class JavaGlView {
public:
    static constexpr const char* kClassName = "com/common/jdview/Jd_glView";

    explicit JavaGlView(JavaSide& side);

    JavaClass& javaClass() { return _class; }
    // Called on the thread that made the Java call.
    void setMultiTouchHook(std::function<void(bool)> hook);
    bool isMultiTouchOn() const;

private:
    JavaClass& _class;
    mutable std::mutex _mutex;
    std::function<void(bool)> _hook;
    bool _multiTouch = false;
};

}  // namespace engine
