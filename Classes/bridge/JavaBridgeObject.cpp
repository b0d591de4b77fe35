/*
 * Guards one Java object with a mutex and lends it out for single method calls. hold and drop
 * change the global reference; begin takes a local reference under the lock and looks the method
 * up after letting the lock go. A caller that gets a usable Call must finish it with end(). Each
 * of these paths first asks currentLocked whether the stored reference still belongs to the
 * installed VM.
 */
#include "bridge/JavaBridgeObject.h"

#include "java/JavaString.h"

using namespace engine;

// Resets the call to empty, so a second end() does nothing.
void JavaBridgeObject::Call::end() {
    if (!env) return;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (classID) env->DeleteLocalRef(classID);
    if (object) env->DeleteLocalRef(object);
    *this = Call();
}

void JavaBridgeObject::hold(JNIEnv* env, jobject object) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (currentLocked()) env->DeleteGlobalRef(_object);
    forgetLocked();
    // A null hand-over leaves the holder empty, as the old reference is already gone here.
    if (!object) return;
    _object = env->NewGlobalRef(object);
    _vm = nullptr;
    env->GetJavaVM(&_vm);
    // Handed over before the host installed this VM: the generation is learnt on first use.
    _generationKnown = _vm == JniHelper::getJavaVM();
    _generation = JniHelper::getJavaVMGeneration();
}

void JavaBridgeObject::drop(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (currentLocked()) env->DeleteGlobalRef(_object);
    forgetLocked();
}

bool JavaBridgeObject::isHeld() {
    std::lock_guard<std::mutex> lock(_mutex);
    return currentLocked();
}

bool JavaBridgeObject::currentLocked() {
    if (!_object) return false;
    // With the generation still unknown, the object came before its VM was installed, so the
    // reference is kept and merely reported as not usable yet.
    if (_vm != JniHelper::getJavaVM()) {
        if (_generationKnown) forgetLocked();  // its VM has been replaced
        return false;
    }
    if (!_generationKnown) {
        _generationKnown = true;
        _generation = JniHelper::getJavaVMGeneration();
    }
    // The same VM pointer is not enough: a reference recorded in generation 1 is forgotten once
    // the generation is 2.
    if (_generation != JniHelper::getJavaVMGeneration()) {
        forgetLocked();
        return false;
    }
    return true;
}

JavaBridgeObject::Call JavaBridgeObject::begin(const char* method, const char* signature) {
    Call call;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!currentLocked()) return call;
        call.env = JniHelper::getEnv();
        if (!call.env) return Call();
        // A local reference of our own, so that the Java side may take its object back meanwhile.
        call.object = call.env->NewLocalRef(_object);
    }
    JniMethodInfo info;
    // end() also frees the local reference taken above, and the caller gets a call that tests
    // false.
    if (!JniHelper::getMethodInfo(info, call.object, method, signature)) {
        call.end();
        return call;
    }
    call.classID = info.classID;
    call.methodID = info.methodID;
    return call;
}

std::string JavaBridgeObject::text(JNIEnv* env, jstring string) {
    if (!string) return {};
    const char* chars = env->GetStringUTFChars(string, nullptr);
    // Null means the VM could not provide the characters, so there is nothing to release.
    if (!chars) return {};
    std::string out = utf8FromModifiedUtf8(chars);
    env->ReleaseStringUTFChars(string, chars);
    return out;
}
