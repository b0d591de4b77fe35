#include "java/JavaGlView.h"

#include "java/JavaCall.h"
#include "java/JavaSide.h"

namespace engine {

JavaGlView::JavaGlView(JavaSide& side) : _class(side.vm().defineClass(kClassName)) {
    _class.addStaticMethod("setMultTouch", "(Z)V", [this](JavaCall& call) {
        std::function<void(bool)> hook;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _multiTouch = call.boolArg(0);
            hook = _hook;
        }
        if (hook) hook(call.boolArg(0));
        return JavaCall::none();
    });
}

void JavaGlView::setMultiTouchHook(std::function<void(bool)> hook) {
    std::lock_guard<std::mutex> lock(_mutex);
    _hook = std::move(hook);
}

bool JavaGlView::isMultiTouchOn() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _multiTouch;
}

}  // namespace engine
