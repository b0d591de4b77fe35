#include "bridge/CameraHelper.h"

#include <jni.h>

#include "base/Log.h"
#include "bridge/JavaBridgeObject.h"
#include "bridge/JavaStatics.h"
#include "bridge/MainThreadCall.h"
#include "java/AndroidLog.h"
#include "render/Texture2D.h"

using namespace engine;

std::string androidCameraSavePath;

namespace {

constexpr const char* kCameraClass = "com/common/camera/CameraInterface";
constexpr const char* kJniTag = "from jni";
constexpr const char* kFound = "jni:此函数存在";
constexpr const char* kMissing = "jni:此函数不存在";

// One static "()V" method of the camera interface, looked up anew on every call. `name` is
// the operation in the traces; the open and switch traces carry it, the close and capture
// traces do not.
void callCamera(const char* name, const char* method, bool namedTraces) {
    if (namedTraces)
        log("%s : %s", name, "");
    else
        log("--------------------->>>>>>>>>here ");
    JniMethodInfo info;
    bool found = JniHelper::getStaticMethodInfo(info, kCameraClass, method, "()V");
    __android_log_print(ANDROID_LOG_ERROR, kJniTag, "JNI: %s method %s!", name, found ? "exit" : "not exit");
    if (namedTraces)
        log("%s : %s", name, found ? kFound : kMissing);
    else
        log("%s", found ? kFound : kMissing);
    if (!found) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    endStaticCall(info);
}

}  // namespace

CameraHelper* CameraHelper::getInstance() {
    static CameraHelper* instance = nullptr;
    if (!instance) instance = new CameraHelper();
    return instance;
}

// The queue is made here, on the engine thread, before the Java side can report a picture.
void CameraHelper::open() {
    SingleTon<MainThreadCall>::getInstance()->scheduleDrain();
    callCamera("open", "openCamera", true);
}

void CameraHelper::close() { callCamera("close", "closeCamera", false); }

void CameraHelper::swapFrontAndBackCameras() { callCamera("swapFrontAndBackCameras", "switchCamera", true); }

void CameraHelper::capture() { callCamera("capture", "capture", false); }

void CameraHelper::captureEnd() {
    std::string path = SingleTon<MainThreadCall>::getInstance()->getCameraSavePath();
    log("%s %s", "captureEnd", path.c_str());
    if (!captureCall) return;
    // The photo decodes on a worker while the fitting popup is built around it.
    if (Texture2D* texture = Texture2D::createWithImageFile(path))
        captureCall->completeCapture(texture);
    else
        log("%s get texture from file %s failed", "captureEnd", path.c_str());
}

void CameraHelper::saveToAlbum(Image*) {}

void CameraHelper::saveCall(bool) {}

bool CameraHelper::isCameraEnable() { return true; }

Texture2D* CameraHelper::getCaptureTex() { return nullptr; }

// Java thread. The queue is never made here: a report before any camera was opened reaches
// nobody.
extern "C" JNIEXPORT void JNICALL Java_com_common_camera_CameraInterface_pictureCaptureNative(JNIEnv* env, jobject,
                                                                                            jboolean flag,
                                                                                            jstring path) {
    std::string file = JavaBridgeObject::text(env, path);
    log("%s %d %s", "Java_com_common_camera_CameraInterface_pictureCaptureNative", flag ? 1 : 0, file.c_str());
    if (MainThreadCall* queue = MainThreadCall::existing())
        queue->postPicture(kMessageCamera, file);
    else
        log("=====================> no picture queue, dropped %s", file.c_str());
}
