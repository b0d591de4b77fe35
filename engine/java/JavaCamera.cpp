#include "java/JavaCamera.h"

#include "base/Log.h"
#include "java/JavaCall.h"
#include "java/JavaSide.h"

namespace engine {

JavaCamera::JavaCamera(JavaSide& side) : _side(side), _class(side.vm().defineClass(kClassName)) {
    _class.addStaticMethod("openCamera", "()V", [this](JavaCall&) {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = true;
        return JavaCall::none();
    });
    _class.addStaticMethod("closeCamera", "()V", [this](JavaCall&) {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = false;
        return JavaCall::none();
    });
    _class.addStaticMethod("switchCamera", "()V", [this](JavaCall&) {
        std::lock_guard<std::mutex> lock(_mutex);
        _front = !_front;
        return JavaCall::none();
    });
    _class.addStaticMethod("capture", "()V", [this](JavaCall&) {
        std::string picture;
        bool flag = true;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_open) {
                log("Java side: capture while the camera is closed takes no picture");
                return JavaCall::none();
            }
            picture = _picture;
            flag = _flag;
        }
        if (picture.empty())
            log("Java side: the camera has no picture to report");
        else
            deliverPicture(picture, flag);
        return JavaCall::none();
    });
}

void JavaCamera::setPicture(const std::string& path, bool flag) {
    std::lock_guard<std::mutex> lock(_mutex);
    _picture = path;
    _flag = flag;
}

void JavaCamera::deliverPicture(const std::string& path, bool flag) {
    _side.schedule(0, [this, path, flag](JNIEnv* env) {
        SimJavaVM& vm = _side.vm();
        jclass self = vm.classRef(env, _class);
        jstring picture = vm.newString(env, path);
        vm.callNative(env, kPictureNative, self, static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE), picture);
    });
}

bool JavaCamera::isOpen() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _open;
}

bool JavaCamera::usesFrontCamera() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _front;
}

}  // namespace engine
