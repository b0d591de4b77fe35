#pragma once

// The inside of the simulated Java VM, shared by its source files only.

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "java/JavaCallLog.h"
#include "java/JavaClass.h"

namespace engine {

class SimJavaVM;
struct JavaVmState;

struct JavaObject {
    JavaClass* javaClass = nullptr;
    std::u16string chars;             // java/lang/String
    JavaClass* classValue = nullptr;  // java/lang/Class
    std::string message;              // throwables
};

struct JavaEnv;

// What a jobject points at: one reference to an object. Deleting it ends the handle, not
// necessarily the object, which lives while any reference does.
struct JavaRef {
    std::shared_ptr<JavaObject> object;
    JavaEnv* env = nullptr;  // the owner of a local reference; null for a global one
};

struct JavaEnv : JNIEnv_ {
    JavaVmState* state = nullptr;
    std::thread::id thread;
    std::shared_ptr<JavaObject> exception;
    std::vector<std::vector<JavaRef*>> frames{1};
};

struct JavaVmHandle : JavaVM_ {
    JavaVmState* state = nullptr;
};

struct JavaVmState {
    explicit JavaVmState(SimJavaVM& vm);
    ~JavaVmState();

    SimJavaVM& owner;
    mutable std::mutex mutex;
    JavaVmHandle vm;
    std::map<std::string, std::unique_ptr<JavaClass>> classes;
    std::unordered_set<JavaRef*> refs;
    size_t globalRefs = 0;
    std::unordered_set<const JavaClass::Method*> methods;
    std::map<std::thread::id, std::unique_ptr<JavaEnv>> envs;
    std::unordered_map<const char*, std::unique_ptr<char[]>> utfChars;
    std::map<std::string, void*> natives;
    JavaCallLog callLog;
    JavaClass* objectClass = nullptr;
    JavaClass* stringClass = nullptr;
    JavaClass* classClass = nullptr;

    // Everything below expects `mutex` held.
    JavaClass& defineClassLocked(const std::string& name);
    JavaRef* newRefLocked(std::shared_ptr<JavaObject> object, JavaEnv* localOwner);
    // Dies unless `ref` is live and, when local, owned by `caller`.
    JavaRef* refLocked(jobject ref, JavaEnv* caller, const char* function) const;
    std::shared_ptr<JavaObject> objectLocked(jobject ref, JavaEnv* caller, const char* function) const;
    void deleteRefLocked(JavaRef* ref);
    std::shared_ptr<JavaObject> classObjectLocked(JavaClass& javaClass);
    std::shared_ptr<JavaObject> throwableLocked(const std::string& className, const std::string& message);
    JavaEnv* attachLocked();
    void detachLocked(JavaEnv* env);
    std::string renderLocked(jobject ref, JavaEnv* caller) const;

    std::map<JavaClass*, std::shared_ptr<JavaObject>> classObjects;
};

// The env of the calling thread; dies when `env` is not ours or belongs to another thread.
JavaEnv* javaEnv(JNIEnv* env, const char* function);

[[noreturn]] void javaVmDie(const char* format, ...) __attribute__((format(printf, 1, 2)));

const JNINativeInterface_* jniFunctionTable();
const JNIInvokeInterface_* jniInvokeTable();

}  // namespace engine
