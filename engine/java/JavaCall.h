#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "java/JavaClass.h"

namespace engine {

class SimJavaVM;

// What a Java-side method sees of one call: the caller's env, the receiver and the arguments.
class JavaCall {
public:
    JavaCall(SimJavaVM& vm, JNIEnv* env, jobject self, const JavaClass::Method& method, std::vector<jvalue> args)
        : _vm(vm), _env(env), _self(self), _method(method), _args(std::move(args)) {}

    SimJavaVM& vm() const { return _vm; }
    JNIEnv* env() const { return _env; }
    // The receiver of an instance method; the class of a static one.
    jobject self() const { return _self; }
    const JavaClass::Method& method() const { return _method; }

    size_t argCount() const { return _args.size(); }
    bool boolArg(size_t i) const { return _args.at(i).z != JNI_FALSE; }
    jint intArg(size_t i) const { return _args.at(i).i; }
    jlong longArg(size_t i) const { return _args.at(i).j; }
    jfloat floatArg(size_t i) const { return _args.at(i).f; }
    jdouble doubleArg(size_t i) const { return _args.at(i).d; }
    jobject objectArg(size_t i) const { return _args.at(i).l; }
    // The text of a string argument as UTF-8; empty for null.
    std::string stringArg(size_t i) const;

    static jvalue none() { return jvalue{}; }
    static jvalue boolean(bool b) {
        jvalue v{};
        v.z = b ? JNI_TRUE : JNI_FALSE;
        return v;
    }
    static jvalue integer(jint i) {
        jvalue v{};
        v.i = i;
        return v;
    }
    static jvalue floating(jfloat f) {
        jvalue v{};
        v.f = f;
        return v;
    }
    // A new Java string, a local reference in the caller's frame as a real VM returns it.
    jvalue string(const std::string& utf8) const;

private:
    SimJavaVM& _vm;
    JNIEnv* _env;
    jobject _self;
    const JavaClass::Method& _method;
    std::vector<jvalue> _args;
};

}  // namespace engine
