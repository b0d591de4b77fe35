#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "java/JavaCallLog.h"
#include "java/JavaClass.h"

namespace engine {

struct JavaVmState;

// A Java VM of our own: a real JNIEnv and JavaVM whose function tables we fill, so the game's
// JNI code runs unchanged. Classes are C++ objects (JavaClass) whose methods are handlers.
// Like a checking VM it aborts, naming the function, on misuse a device would punish: a JNI
// function it does not implement, a deleted or foreign reference, a local reference used on
// another thread or after its frame ended, an env used on a thread it does not belong to, and
// any call but the exception functions while an exception is pending.
class SimJavaVM {
public:
    SimJavaVM();
    ~SimJavaVM();
    SimJavaVM(const SimJavaVM&) = delete;
    SimJavaVM& operator=(const SimJavaVM&) = delete;

    JavaVM* javaVM();
    static SimJavaVM* from(JNIEnv* env);

    // Each thread has its own env (and its own pending exception); attaching twice gives the same.
    JNIEnv* attachCurrentThread();
    void detachCurrentThread();
    // Null when the calling thread is not attached.
    JNIEnv* currentEnv() const;

    // Returns the class, defining it on first use; the name is in slash form.
    JavaClass& defineClass(const std::string& name);
    JavaClass* findClass(const std::string& name) const;

    // A new instance that the Java side keeps through the returned global reference.
    jobject newGlobalObject(JavaClass& javaClass);
    jobject newLocalRef(JNIEnv* env, jobject ref);
    jclass classRef(JNIEnv* env, JavaClass& javaClass);
    jstring newString(JNIEnv* env, const std::string& utf8);
    // The text of a Java string as ordinary UTF-8; empty for null.
    std::string stringValue(jobject string) const;
    JavaClass* classOf(jobject ref) const;

    // Keeps the local references made inside it to its own lifetime, as a native call's frame.
    class LocalFrame {
    public:
        explicit LocalFrame(JNIEnv* env);
        ~LocalFrame();
        LocalFrame(const LocalFrame&) = delete;
        LocalFrame& operator=(const LocalFrame&) = delete;

    private:
        JNIEnv* _env;
    };

    // Natives are found by symbol as a real VM does (the program exports its symbols), unless a
    // function is registered under the name first; registering null makes the native missing.
    void registerNative(const std::string& symbol, void* function);
    void* findNative(const std::string& symbol) const;

    // Calls `void symbol(JNIEnv*, jobject, args...)` on the calling thread; arguments are
    // jboolean, jint or Java references. A missing native is logged and false is returned.
    template <class... A>
    bool callNative(JNIEnv* env, const std::string& symbol, jobject self, A... args) {
        static_assert(((std::is_same_v<A, jboolean> || std::is_same_v<A, jint> ||
                        std::is_convertible_v<A, jobject>) && ...),
                      "native arguments are jboolean, jint or references");
        std::vector<std::string> rendered{renderArg(args)...};
        std::string signature = "(" + (std::string() + ... + typeCode(args)) + ")V";
        void* function = beginNative(env, symbol, signature, std::move(rendered));
        if (!function) return false;
        reinterpret_cast<void (*)(JNIEnv*, jobject, A...)>(function)(env, self, args...);
        endNative(env, symbol);
        return true;
    }

    JavaCallLog& callLog();
    size_t globalRefCount() const;
    size_t localRefCount(JNIEnv* env) const;
    // Strings handed out by GetStringUTFChars and not yet released.
    size_t unreleasedStringChars() const;

private:
    std::string renderArg(jboolean b) const { return b ? "true" : "false"; }
    std::string renderArg(jint i) const { return std::to_string(i); }
    std::string renderArg(jobject ref) const;
    std::string typeCode(jboolean) const { return "Z"; }
    std::string typeCode(jint) const { return "I"; }
    std::string typeCode(jobject ref) const;
    void* beginNative(JNIEnv* env, const std::string& symbol, const std::string& signature,
                      std::vector<std::string> args);
    void endNative(JNIEnv* env, const std::string& symbol);

    std::unique_ptr<JavaVmState> _state;
};

}  // namespace engine
