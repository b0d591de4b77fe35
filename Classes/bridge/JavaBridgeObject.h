#pragma once

#include <jni.h>

#include <mutex>
#include <string>

#include "java/JniHelper.h"

// One object that the Java side hands over through a nativeInit and that the game then calls.
// It is kept as a global reference; handing over comes on a Java thread, calls come from the
// engine thread, so the reference is guarded.
//
// A reference belongs to the VM that made it. When the host installs another VM (a new run of
// the game in the same process) the old reference is forgotten, never touched.
class JavaBridgeObject {
public:
    // One call on the calling thread: the env, a local reference to the object, its class and
    // the method. end() lets go of the local references and clears any pending exception.
    struct Call {
        JNIEnv* env = nullptr;
        jobject object = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;

        explicit operator bool() const { return methodID != nullptr; }
        void end();
    };

    JavaBridgeObject() = default;
    JavaBridgeObject(const JavaBridgeObject&) = delete;
    JavaBridgeObject& operator=(const JavaBridgeObject&) = delete;

    // A second hand-over replaces the first.
    void hold(JNIEnv* env, jobject object);
    // The Java side takes its object back.
    void drop(JNIEnv* env);
    bool isHeld();

    // Empty (false) when no object is held for the installed VM or it has no such method.
    Call begin(const char* method, const char* signature);

    // The text of a string a native was given, as UTF-8; empty for null.
    static std::string text(JNIEnv* env, jstring string);

private:
    // With the lock held: true when `_object` is usable in the installed VM.
    bool currentLocked();
    void forgetLocked() { _object = nullptr; }

    std::mutex _mutex;
    jobject _object = nullptr;
    JavaVM* _vm = nullptr;
    unsigned _generation = 0;
    bool _generationKnown = false;
};
