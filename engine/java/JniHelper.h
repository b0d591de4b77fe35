#pragma once

#include <jni.h>

#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference the caller deletes
    jmethodID methodID = nullptr;
};

// The engine's way to the Java side: the env of the calling thread and method lookups that
// report a missing method as false instead of leaving a Java exception behind.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // Changes whenever a different VM (or none) is installed, so that a holder of global
    // references can tell those of an earlier VM, which must not be touched, from current ones.
    static unsigned getJavaVMGeneration();
    // The calling thread's env, attaching the thread to the VM first when needed; null without a VM.
    static JNIEnv* getEnv();

    // Class names in slash form ("com/common/camera/CameraInterface"). On false the pending
    // exception is cleared and `info` holds no reference.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);
    // An instance method of the object's own class, for bridge objects handed over at start.
    static bool getMethodInfo(JniMethodInfo& info, jobject object, const char* methodName, const char* signature);

    // Text as UTF-8 both ways; a null jstring gives "".
    static std::string jstring2string(jstring string);
    // A new local reference in the calling thread's frame.
    static jstring string2jstring(const std::string& text);
};

}  // namespace engine
