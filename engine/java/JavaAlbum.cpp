/*
 * Simulates the photo album: opening it schedules the preset choice as a native call on the Java
 * side, and an empty choice schedules nothing.
 */
#include "java/JavaAlbum.h"

#include "java/JavaCall.h"
#include "java/JavaSide.h"

namespace engine {

JavaAlbum::JavaAlbum(JavaSide& side) : _side(side), _class(side.vm().defineClass(kClassName)) {
    _class.addStaticMethod("openAlumn", "()V", [this](JavaCall&) {
        std::string choice;
        {
            // Copied out so that the mutex is free again before the delivery is scheduled.
            std::lock_guard<std::mutex> lock(_mutex);
            choice = _choice;
        }
        if (!choice.empty()) deliverChoice(choice);
        return JavaCall::none();
    });
}

void JavaAlbum::setChoice(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _choice = path;
}

void JavaAlbum::deliverChoice(const std::string& path) {
    _side.schedule(0, [this, path](JNIEnv* env) {
        SimJavaVM& vm = _side.vm();
        // The adapter's method is static, so the native receives the class, not an object.
        jclass self = vm.classRef(env, _class);
        vm.callNative(env, kResultNative, self, vm.newString(env, path));
    });
}

}  // namespace engine
