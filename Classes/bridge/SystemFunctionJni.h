#pragma once

#include "bridge/JavaBridgeObject.h"

// The Java side's system-function object (com.common.android.jni.VbSystemFunction), handed over
// by its nativeInit and taken back by its nativeDestroy.
class SystemFunctionJni {
public:
    static JavaBridgeObject& object();
};
