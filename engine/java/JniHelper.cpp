/*
 * Finds Java methods and converts strings for the engine through whichever VM is installed. Each
 * lookup gets the calling thread's env, attaching the thread if needed, then a class reference,
 * then the method ID; a failure at any step clears the Java exception and becomes false. The
 * installed VM and its generation are atomics shared by all threads, so setJavaVM must come before
 * any lookup can succeed.
 */
#include "java/JniHelper.h"

#include <atomic>

#include "base/Log.h"
#include "java/JavaString.h"

namespace engine {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};
std::atomic<unsigned> g_generation{0};

// Always returns false, so that a failing lookup can clear the exception and return in one
// statement.
bool clearedFailure(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    return false;
}

// Takes over `classID`: on success it passes to `info` and the caller deletes it, on failure it is
// deleted here. `info` is written only on success.
bool methodOf(JniMethodInfo& info, JNIEnv* env, jclass classID, const char* methodName, const char* signature,
              bool isStatic) {
    jmethodID id = isStatic ? env->GetStaticMethodID(classID, methodName, signature)
                            : env->GetMethodID(classID, methodName, signature);
    if (!id) {
        env->DeleteLocalRef(classID);
        return clearedFailure(env);
    }
    info.env = env;
    info.classID = classID;
    info.methodID = id;
    return true;
}

bool lookUp(JniMethodInfo& info, const char* className, const char* methodName, const char* signature,
            bool isStatic) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    jclass classID = env->FindClass(className);
    if (!classID) return clearedFailure(env);
    return methodOf(info, env, classID, methodName, signature, isStatic);
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    // Installing the same VM again leaves the generation alone, so global references held
    // elsewhere stay valid.
    if (g_vm.exchange(vm) != vm) ++g_generation;
}

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

unsigned JniHelper::getJavaVMGeneration() { return g_generation.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        log("JniHelper: there is no Java VM");
        return nullptr;
    }
    void* env = nullptr;
    jint result = vm->GetEnv(&env, JNI_VERSION_1_6);
    // Only a detached thread is attached; any other failure leaves `env` null, which is then
    // returned.
    if (result == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        log("JniHelper: the thread could not be attached to the Java VM");
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    return lookUp(info, className, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return lookUp(info, className, methodName, signature, false);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, jobject object, const char* methodName, const char* signature) {
    JNIEnv* env = getEnv();
    if (!env || !object) return false;
    return methodOf(info, env, env->GetObjectClass(object), methodName, signature, false);
}

std::string JniHelper::jstring2string(jstring string) {
    if (!string) return {};
    JNIEnv* env = getEnv();
    if (!env) return {};
    const char* chars = env->GetStringUTFChars(string, nullptr);
    if (!chars) return {};
    // Copied out before the release, which ends the life of `chars`.
    std::string out = utf8FromModifiedUtf8(chars);
    env->ReleaseStringUTFChars(string, chars);
    return out;
}

jstring JniHelper::string2jstring(const std::string& text) {
    JNIEnv* env = getEnv();
    return env ? env->NewStringUTF(modifiedUtf8FromUtf8(text).c_str()) : nullptr;
}

}  // namespace engine
