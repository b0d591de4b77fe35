#pragma once

#include "java/JniHelper.h"

// After a static Java call: an exception the Java side left is cleared, so it cannot fail the
// next call on this thread, and the class reference of the lookup is let go.
inline void endStaticCall(engine::JniMethodInfo& info) {
    if (info.env->ExceptionCheck()) info.env->ExceptionClear();
    if (info.classID) info.env->DeleteLocalRef(info.classID);
    info.classID = nullptr;
}
