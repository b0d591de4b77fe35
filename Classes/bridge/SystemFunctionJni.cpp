/*
 * Keeps one Java object in a holder made on first use and never freed, so the reference stays
 * reachable for natives arriving late.
 */
#include "bridge/SystemFunctionJni.h"

JavaBridgeObject& SystemFunctionJni::object() {
    static JavaBridgeObject* held = new JavaBridgeObject();
    return *held;
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_jni_VbSystemFunction_nativeInit(JNIEnv* env, jobject thiz) {
    SystemFunctionJni::object().hold(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_jni_VbSystemFunction_nativeDestroy(JNIEnv* env, jobject) {
    SystemFunctionJni::object().drop(env);
}
