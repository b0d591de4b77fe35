/*
 * Passes the two-finger touch switch to a static Java method, which is looked up on each call; if
 * the lookup fails, the request is only logged.
 */
#include "bridge/EventMotionCotrol.h"

#include <jni.h>

#include "base/Log.h"
#include "bridge/JavaStatics.h"

using namespace engine;

void EventMotionCotrol::setMultTouch(bool on) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, "com/common/jdview/Jd_glView", "setMultTouch", "(Z)V")) {
        log("not fount======");
        return;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jboolean>(on ? JNI_TRUE : JNI_FALSE));
    endStaticCall(info);
}
