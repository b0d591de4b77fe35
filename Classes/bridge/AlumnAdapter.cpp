#include "bridge/AlumnAdapter.h"

#include <jni.h>

#include <string>

#include "base/Log.h"
#include "bridge/JavaBridgeObject.h"
#include "bridge/JavaStatics.h"
#include "bridge/MainThreadCall.h"

using namespace engine;

AlumnAdapter* AlumnAdapter::getInstance() {
    static AlumnAdapter instance;
    return &instance;
}

// The queue is made here, on the engine thread, before the Java side can report a choice.
void AlumnAdapter::openAlumn() {
    SingleTon<MainThreadCall>::getInstance()->scheduleDrain();
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, "com/common/alumn/AlumnAdapter", "openAlumn", "()V")) {
        log("not fount======");
        return;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    endStaticCall(info);
}

void AlumnAdapter::saveToAlumn(Image*) {}

// Java thread. The queue is never made here: a choice before any album was opened reaches nobody.
extern "C" JNIEXPORT void JNICALL Java_com_common_alumn_AlumnAdapter_resultPath(JNIEnv* env, jobject, jstring path) {
    std::string file = JavaBridgeObject::text(env, path);
    if (MainThreadCall* queue = MainThreadCall::existing())
        queue->postPicture(kMessageAlbum, file);
    else
        log("=====================> no picture queue, dropped %s", file.c_str());
}
