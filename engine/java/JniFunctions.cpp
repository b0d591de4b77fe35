// The JNI function table of the simulated VM: what the game's bridge code calls.

#include <cstdarg>
#include <cstring>

#include "java/JavaCall.h"
#include "java/JavaString.h"
#include "java/JavaVmState.h"
#include "java/JniSlots.h"
#include "java/SimJavaVM.h"

namespace engine {
namespace {

using Lock = std::lock_guard<std::mutex>;

// Every function but these refuses to run while an exception is pending, as a checking VM does.
JavaEnv* enter(JNIEnv* env, const char* function, bool whilePending = false) {
    // The exception is read without the mutex. That works because javaEnv has just proved that the
    // env belongs to the calling thread, and the functions here set or clear it only through the
    // caller's own env.
    JavaEnv* e = javaEnv(env, function);
    if (!whilePending && e->exception)
        javaVmDie("%s called while %s is pending (%s); check and clear it first", function,
                  e->exception->javaClass->name().c_str(), e->exception->message.c_str());
    return e;
}

// A JNI handle is the address of its JavaRef, merely retyped. refLocked makes the opposite cast,
// and it looks the address up among the live references before anything is read through it.
template <class T>
T ref(JavaRef* r) {
    return reinterpret_cast<T>(r);
}

// Expects the state mutex held. A null handle ends in javaVmDie as well, since objectLocked gives
// null for it. The result remains valid after the local shared_ptr is gone because the handle `s`
// also holds the object, so use it only while the lock keeps that handle from being deleted.
JavaObject& stringLocked(JavaEnv* e, jstring s, const char* function) {
    auto o = e->state->objectLocked(s, e, function);
    if (!o || o->javaClass != e->state->stringClass)
        javaVmDie("%s: %p is not a string", function, static_cast<void*>(s));
    return *o;
}

// Only looks classes up and never defines one, so a misspelt name fails here as it would on a
// device. On success the caller gets a new local reference at each call, though all of them share
// the one class object that classObjectLocked keeps per class.
jclass FindClass(JNIEnv* env, const char* name) {
    JavaEnv* e = enter(env, "FindClass");
    JavaVmState& s = *e->state;
    Lock lock(s.mutex);
    auto it = s.classes.find(name ? name : "");
    // A class can be defined and still be marked missing; both cases look the same to the caller.
    if (it == s.classes.end() || it->second->isMissingLocked()) {
        // The error is left pending on the env, as JNI does it. Until the caller clears it, every
        // function that enters without `whilePending` dies.
        e->exception = s.throwableLocked("java/lang/NoClassDefFoundError", name ? name : "null");
        return nullptr;
    }
    return ref<jclass>(s.newRefLocked(s.classObjectLocked(*it->second), e));
}

// Gives a new local reference to the class object, which the caller has to delete or leave to its
// frame. Unlike FindClass it cannot fail softly: a null object ends the process.
jclass GetObjectClass(JNIEnv* env, jobject object) {
    JavaEnv* e = enter(env, "GetObjectClass");
    JavaVmState& s = *e->state;
    Lock lock(s.mutex);
    auto o = s.objectLocked(object, e, "GetObjectClass");
    if (!o) javaVmDie("GetObjectClass: the object is null");
    return ref<jclass>(s.newRefLocked(s.classObjectLocked(*o->javaClass), e));
}

// Shared body of GetStaticMethodID and GetMethodID. Name, signature and staticness must all match,
// so an instance method asked for as static counts as not found. The error text joins class, name
// and signature: "run" with "()V" on a/B gives "no static method a/B.run()V".
jmethodID lookUp(JNIEnv* env, jclass clazz, const char* name, const char* signature, bool isStatic,
                 const char* function) {
    JavaEnv* e = enter(env, function);
    JavaVmState& s = *e->state;
    Lock lock(s.mutex);
    auto c = s.objectLocked(clazz, e, function);
    // Objects that are not classes have a null classValue, so passing an instance where its class
    // belongs is caught here.
    if (!c || !c->classValue) javaVmDie("%s: %p is not a class", function, static_cast<void*>(clazz));
    const JavaClass::Method* m = c->classValue->findMethodLocked(name ? name : "", signature ? signature : "", isStatic);
    if (!m) {
        e->exception = s.throwableLocked("java/lang/NoSuchMethodError",
                                         std::string(isStatic ? "no static method " : "no method ") +
                                             c->classValue->name() + "." + (name ? name : "") + (signature ? signature : ""));
        return nullptr;
    }
    // The ID is the address of the Method itself. The const_cast is needed because
    // reinterpret_cast cannot drop const and jmethodID points to a non-const type; methodFor puts
    // the const back.
    return reinterpret_cast<jmethodID>(const_cast<JavaClass::Method*>(m));
}

jmethodID GetStaticMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    return lookUp(env, clazz, name, signature, true, "GetStaticMethodID");
}

jmethodID GetMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    return lookUp(env, clazz, name, signature, false, "GetMethodID");
}

// Checks that the method may be called this way on this receiver.
const JavaClass::Method* methodFor(JavaEnv* e, jobject receiver, jmethodID id, char returns, bool isStatic,
                                   const char* function) {
    JavaVmState& s = *e->state;
    Lock lock(s.mutex);
    auto* m = reinterpret_cast<const JavaClass::Method*>(id);
    // The ID is tested for membership before anything is read through it, so a stale or invented
    // value ends in a message rather than in a wild read.
    if (!s.methods.count(m)) javaVmDie("%s: %p is not a method ID", function, static_cast<void*>(id));
    const std::string where = m->owner->name() + "." + m->name + m->signature;
    if (m->isStatic != isStatic)
        javaVmDie("%s used with the %s method %s", function, m->isStatic ? "static" : "instance", where.c_str());
    bool objectLike = m->returns == 'L' || m->returns == '[';
    // The Object family passes 'L' and also accepts methods that return an array, whose code is
    // '['. Other families need an exact match: CallIntMethod on a method returning 'Z' dies,
    // although both results would fit in an int.
    if (returns == 'L' ? !objectLike : m->returns != returns)
        javaVmDie("%s used with %s, whose result is of another type", function, where.c_str());
    auto o = s.objectLocked(receiver, e, function);
    if (!o) javaVmDie("%s: null %s for %s", function, isStatic ? "class" : "receiver", where.c_str());
    // The classes are compared by identity, without walking up to a superclass. For a static call
    // the receiver is a class object, so what counts is the class it stands for and not its own
    // class, which is java/lang/Class.
    if (isStatic ? o->classValue != m->owner : o->javaClass != m->owner)
        javaVmDie("%s: %s is not %s", function, s.renderLocked(receiver, e).c_str(),
                  isStatic ? "the method's class" : "an instance of the method's class");
    return m;
}

// Takes one argument off a variadic list. C promotes small integers to int and float to double
// when they pass through "...", so those types must be read in promoted form and narrowed
// afterwards. The list comes by reference so that each call continues where the last one stopped:
// for "I" then "F" called with 3 and 1.5f, it reads the int 3, then the double 1.5.
jvalue fromList(const std::string& type, va_list& args) {
    jvalue v{};
    switch (type[0]) {
        case 'Z': v.z = static_cast<jboolean>(va_arg(args, int)); break;
        case 'B': v.b = static_cast<jbyte>(va_arg(args, int)); break;
        case 'C': v.c = static_cast<jchar>(va_arg(args, int)); break;
        case 'S': v.s = static_cast<jshort>(va_arg(args, int)); break;
        case 'I': v.i = va_arg(args, jint); break;
        case 'J': v.j = va_arg(args, jlong); break;
        case 'F': v.f = static_cast<jfloat>(va_arg(args, double)); break;
        case 'D': v.d = va_arg(args, double); break;
        // Covers 'L' and '[', both of which travel as a jobject.
        default: v.l = va_arg(args, jobject); break;
    }
    return v;
}

// Writes one argument as text for the call log. Expects the state mutex held, because objects go
// through renderLocked. A 'C' value appears as its number, so 'A' is logged as 65.
std::string render(JavaVmState& s, JavaEnv* e, const std::string& type, const jvalue& v) {
    switch (type[0]) {
        case 'Z': return v.z ? "true" : "false";
        case 'B': return std::to_string(v.b);
        case 'C': return std::to_string(v.c);
        case 'S': return std::to_string(v.s);
        case 'I': return std::to_string(v.i);
        case 'J': return std::to_string(v.j);
        case 'F': {
            char buf[32];
            // With %g at most six significant digits remain: 0.1f gives "0.1" and 1234567 gives
            // "1.23457e+06". Tests that compare logged values see this rounded form.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v.f));
            return buf;
        }
        case 'D': {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", v.d);
            return buf;
        }
        default: return s.renderLocked(v.l, e);
    }
}

// Common end of callV and callA. Under the lock it checks the object arguments and renders them;
// then, with the lock released, it logs the call and runs the handler. `args` must hold one value
// per entry of m.params, which both callers ensure.
jvalue invoke(JavaEnv* e, jobject receiver, const JavaClass::Method& m, std::vector<jvalue> args,
              const char* function) {
    JavaVmState& s = *e->state;
    // The leading false tells this record from those of beginNative, which carry true for calls
    // going the other way.
    JavaCallRecord record{false, m.owner->name(), m.name, m.signature, {}};
    JavaClass::Handler handler;
    {
        Lock lock(s.mutex);
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& type = m.params[i];
            // A null object is a valid argument: it skips the checks and is rendered as "null". A
            // handle that is not null must be live and usable on this thread, or objectLocked
            // dies.
            if ((type[0] == 'L' || type[0] == '[') && args[i].l) {
                auto o = s.objectLocked(args[i].l, e, function);
                if (type == "Ljava/lang/String;" && o->javaClass != s.stringClass)
                    javaVmDie("%s: argument %zu of %s.%s%s is not a string", function, i + 1, m.owner->name().c_str(),
                              m.name.c_str(), m.signature.c_str());
            }
            record.args.push_back(render(s, e, type, args[i]));
        }
        // The handler is copied so that it can run after the lock is released. It must not run
        // under the lock: the mutex is not recursive, and a handler that creates a string or calls
        // back into native code would lock it again.
        handler = m.handler;
    }
    // Added before the handler runs, so calls that the handler makes in turn are added after this
    // one.
    s.callLog.add(std::move(record));
    // A method without a handler is still logged and returns zero in every form: 0, false or null.
    if (!handler) return jvalue{};
    JavaCall call(s.owner, e, receiver, m, std::move(args));
    return handler(call);
}

// Turns a variadic list into jvalues, guided by the method's parameter types. The list carries no
// types of its own, so arguments that disagree with the signature cannot be noticed here.
jvalue callV(JNIEnv* env, jobject receiver, jmethodID id, va_list args, char returns, bool isStatic,
             const char* function) {
    JavaEnv* e = enter(env, function);
    const JavaClass::Method* m = methodFor(e, receiver, id, returns, isStatic, function);
    std::vector<jvalue> values;
    va_list copy;
    // A local copy is needed for two reasons: where va_list is an array type, the parameter has
    // decayed to a pointer and cannot bind to fromList's reference, and reading the copy leaves
    // the caller's list where it was.
    va_copy(copy, args);
    for (const std::string& type : m->params) values.push_back(fromList(type, copy));
    va_end(copy);
    return invoke(e, receiver, *m, std::move(values), function);
}

// The jvalue array form. The number of values comes from the signature, not from the caller, so
// the array must have at least that many entries.
jvalue callA(JNIEnv* env, jobject receiver, jmethodID id, const jvalue* args, char returns, bool isStatic,
             const char* function) {
    JavaEnv* e = enter(env, function);
    const JavaClass::Method* m = methodFor(e, receiver, id, returns, isStatic, function);
    // Null is accepted for a method without parameters; the range below is then empty.
    if (!args && !m->params.empty()) javaVmDie("%s: no arguments given for %s", function, m->name.c_str());
    std::vector<jvalue> values(args, args + m->params.size());
    return invoke(e, receiver, *m, std::move(values), function);
}

// The call families: Call<Type>Method, ...V, ...A and their static forms.
#define ENGINE_JNI_CALLS(Type, jtype, code, field)                                                         \
    jtype Call##Type##MethodV(JNIEnv* env, jobject o, jmethodID m, va_list a) {                           \
        return callV(env, o, m, a, code, false, "Call" #Type "MethodV").field;                             \
    }                                                                                                      \
    jtype Call##Type##MethodA(JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {                     \
        return callA(env, o, m, a, code, false, "Call" #Type "MethodA").field;                             \
    }                                                                                                      \
    jtype Call##Type##Method(JNIEnv* env, jobject o, jmethodID m, ...) {                                  \
        va_list a;                                                                                         \
        va_start(a, m);                                                                                    \
        jvalue v = callV(env, o, m, a, code, false, "Call" #Type "Method");                               \
        va_end(a);                                                                                         \
        return v.field;                                                                                    \
    }                                                                                                      \
    jtype CallStatic##Type##MethodV(JNIEnv* env, jclass c, jmethodID m, va_list a) {                      \
        return callV(env, c, m, a, code, true, "CallStatic" #Type "MethodV").field;                        \
    }                                                                                                      \
    jtype CallStatic##Type##MethodA(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {                \
        return callA(env, c, m, a, code, true, "CallStatic" #Type "MethodA").field;                        \
    }                                                                                                      \
    jtype CallStatic##Type##Method(JNIEnv* env, jclass c, jmethodID m, ...) {                             \
        va_list a;                                                                                         \
        va_start(a, m);                                                                                    \
        jvalue v = callV(env, c, m, a, code, true, "CallStatic" #Type "Method");                          \
        va_end(a);                                                                                         \
        return v.field;                                                                                    \
    }

// Each line makes six functions. The letter is the result type that methodFor checks, and the last
// argument names the jvalue member to return, so the two must agree. Result types not listed here,
// apart from void, keep the stub that makeFunctionTable gives them.
ENGINE_JNI_CALLS(Boolean, jboolean, 'Z', z)
ENGINE_JNI_CALLS(Int, jint, 'I', i)
ENGINE_JNI_CALLS(Float, jfloat, 'F', f)
ENGINE_JNI_CALLS(Object, jobject, 'L', l)
#undef ENGINE_JNI_CALLS

void CallVoidMethodV(JNIEnv* env, jobject o, jmethodID m, va_list a) {
    // The void forms are written by hand because jvalue has no member for a void result; whatever
    // the handler returned is dropped.
    callV(env, o, m, a, 'V', false, "CallVoidMethodV");
}
void CallVoidMethodA(JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {
    callA(env, o, m, a, 'V', false, "CallVoidMethodA");
}
void CallVoidMethod(JNIEnv* env, jobject o, jmethodID m, ...) {
    va_list a;
    va_start(a, m);
    // Goes to callV rather than CallVoidMethodV, so that a failure message names the function that
    // was really called.
    callV(env, o, m, a, 'V', false, "CallVoidMethod");
    va_end(a);
}
void CallStaticVoidMethodV(JNIEnv* env, jclass c, jmethodID m, va_list a) {
    callV(env, c, m, a, 'V', true, "CallStaticVoidMethodV");
}
void CallStaticVoidMethodA(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {
    callA(env, c, m, a, 'V', true, "CallStaticVoidMethodA");
}
void CallStaticVoidMethod(JNIEnv* env, jclass c, jmethodID m, ...) {
    va_list a;
    va_start(a, m);
    callV(env, c, m, a, 'V', true, "CallStaticVoidMethod");
    va_end(a);
}

// Null text gives a null string with no exception pending. The conversion to UTF-16 is done before
// the lock is taken, since the new object is not yet visible to another thread.
jstring NewStringUTF(JNIEnv* env, const char* utf) {
    JavaEnv* e = enter(env, "NewStringUTF");
    if (!utf) return nullptr;
    auto o = std::make_shared<JavaObject>();
    o->chars = utf16FromUtf8(utf);
    Lock lock(e->state->mutex);
    o->javaClass = e->state->stringClass;
    return ref<jstring>(e->state->newRefLocked(std::move(o), e));
}

// Hands out a buffer that belongs to the VM state until ReleaseStringUTFChars gets the same
// pointer back. Whatever is still there at the end is counted and logged by ~JavaVmState. Deleting
// the string's handle does not free the buffer.
const char* GetStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    JavaEnv* e = enter(env, "GetStringUTFChars");
    Lock lock(e->state->mutex);
    std::string text = modifiedUtf8FromUtf16(stringLocked(e, string, "GetStringUTFChars").chars);
    auto chars = std::make_unique<char[]>(text.size() + 1);
    // The extra byte copies the terminator. Modified UTF-8 writes U+0000 as two bytes other than
    // zero, so the first zero byte is the true end of the text.
    std::memcpy(chars.get(), text.c_str(), text.size() + 1);
    const char* out = chars.get();
    // Keyed by the buffer's own address, which was taken before the move; moving the unique_ptr
    // does not relocate the characters.
    e->state->utfChars[out] = std::move(chars);
    if (isCopy) *isCopy = JNI_TRUE;
    return out;
}

// Allowed with an exception pending, so that cleanup code can run before the exception is handled.
// The buffer is found by its address alone, yet `string` must still be a live string handle, so
// release the characters before deleting the reference.
void ReleaseStringUTFChars(JNIEnv* env, jstring string, const char* chars) {
    JavaEnv* e = enter(env, "ReleaseStringUTFChars", true);
    Lock lock(e->state->mutex);
    stringLocked(e, string, "ReleaseStringUTFChars");
    // Erasing the entry frees the buffer. A second release, a null or a foreign pointer erases
    // nothing and dies.
    if (!e->state->utfChars.erase(chars))
        javaVmDie("ReleaseStringUTFChars: %p did not come from GetStringUTFChars or was released already",
                  static_cast<const void*>(chars));
}

// Counts bytes of modified UTF-8, whereas GetStringLength counts UTF-16 units. For "é" that is 2
// against 1; for a character beyond U+FFFF it is 6 against 2, since each surrogate takes three
// bytes.
jsize GetStringUTFLength(JNIEnv* env, jstring string) {
    JavaEnv* e = enter(env, "GetStringUTFLength");
    Lock lock(e->state->mutex);
    return static_cast<jsize>(modifiedUtf8Length(stringLocked(e, string, "GetStringUTFLength").chars));
}

jsize GetStringLength(JNIEnv* env, jstring string) {
    JavaEnv* e = enter(env, "GetStringLength");
    Lock lock(e->state->mutex);
    return static_cast<jsize>(stringLocked(e, string, "GetStringLength").chars.size());
}

// The null owner passed to newRefLocked is what makes the reference global: it sits in no frame
// and passes refLocked on every thread. It holds the object by itself, so the reference it was
// made from may be deleted afterwards.
jobject NewGlobalRef(JNIEnv* env, jobject object) {
    JavaEnv* e = enter(env, "NewGlobalRef");
    Lock lock(e->state->mutex);
    auto o = e->state->objectLocked(object, e, "NewGlobalRef");
    return o ? ref<jobject>(e->state->newRefLocked(std::move(o), nullptr)) : nullptr;
}

void DeleteGlobalRef(JNIEnv* env, jobject global) {
    JavaEnv* e = enter(env, "DeleteGlobalRef", true);
    if (!global) return;
    Lock lock(e->state->mutex);
    JavaRef* r = e->state->refLocked(global, e, "DeleteGlobalRef");
    // A set `env` marks a local reference. Deleting one here would hide a mix-up of the two kinds,
    // so it is fatal.
    if (r->env) javaVmDie("DeleteGlobalRef: %p is a local reference", static_cast<void*>(global));
    e->state->deleteRefLocked(r);
}

jobject NewLocalRef(JNIEnv* env, jobject object) {
    JavaEnv* e = enter(env, "NewLocalRef");
    Lock lock(e->state->mutex);
    auto o = e->state->objectLocked(object, e, "NewLocalRef");
    return o ? ref<jobject>(e->state->newRefLocked(std::move(o), e)) : nullptr;
}

// Works with an exception pending, which methodOf in JniHelper.cpp relies on: it deletes the class
// reference while NoSuchMethodError is still set. The reference may come from an outer frame too,
// as deleteRefLocked searches them all.
void DeleteLocalRef(JNIEnv* env, jobject local) {
    JavaEnv* e = enter(env, "DeleteLocalRef", true);
    if (!local) return;
    Lock lock(e->state->mutex);
    JavaRef* r = e->state->refLocked(local, e, "DeleteLocalRef");
    if (!r->env) javaVmDie("DeleteLocalRef: %p is a global reference", static_cast<void*>(local));
    e->state->deleteRefLocked(r);
}

jboolean ExceptionCheck(JNIEnv* env) {
    return enter(env, "ExceptionCheck", true)->exception ? JNI_TRUE : JNI_FALSE;
}

// Drops the env's hold on the throwable; references obtained from ExceptionOccurred keep it alive.
void ExceptionClear(JNIEnv* env) { enter(env, "ExceptionClear", true)->exception.reset(); }

// Each call makes a new local reference to the throwable. The exception itself stays pending until
// ExceptionClear.
jthrowable ExceptionOccurred(JNIEnv* env) {
    JavaEnv* e = enter(env, "ExceptionOccurred", true);
    if (!e->exception) return nullptr;
    Lock lock(e->state->mutex);
    return ref<jthrowable>(e->state->newRefLocked(e->exception, e));
}

jint GetJavaVM(JNIEnv* env, JavaVM** vm) {
    JavaEnv* e = enter(env, "GetJavaVM");
    *vm = &e->state->vm;
    return JNI_OK;
}

// Holds the name of a table slot for the stub's message. A stub is a plain function with no data
// of its own, so the name lives in a static that makeFunctionTable fills in.
template <auto Slot>
struct SlotName {
    static inline const char* value = "?";
};

// Unimplemented slots keep the exact type of their slot, so a call through them is well formed.
template <auto Slot, class F>
struct Unimplemented;
// For slots with a fixed parameter list. No return statement is needed for any R, because
// javaVmDie does not return.
template <auto Slot, class R, class... A>
struct Unimplemented<Slot, R (*)(A...)> {
    static R call(A...) { javaVmDie("JNI function %s is not implemented by the simulated Java VM", SlotName<Slot>::value); }
};
// For slots that end in "...", such as CallLongMethod, whose type the specialization above does
// not match.
template <auto Slot, class R, class... A>
struct Unimplemented<Slot, R (*)(A..., ...)> {
    static R call(A..., ...) {
        javaVmDie("JNI function %s is not implemented by the simulated Java VM", SlotName<Slot>::value);
    }
};

// Turns every listed slot into "+1", so three names would give 4 +1 +1 +1, or 7 pointers; the 4
// stands for the reserved entries at the start of the JNI table. A jni.h with more functions then
// fails to compile instead of leaving null slots.
#define ENGINE_JNI_COUNT(name) +1
static_assert(sizeof(JNINativeInterface_) == (4 ENGINE_JNI_SLOTS(ENGINE_JNI_COUNT)) * sizeof(void*),
              "jni.h has function slots that the simulated VM does not know");
#undef ENGINE_JNI_COUNT

// Fills every listed slot with its stub first and then overwrites those that are implemented. The
// order matters: stubs set last would replace the real functions. A new function needs its own
// ENGINE_JNI_SET line, or calls to it still end in the stub.
JNINativeInterface_ makeFunctionTable() {
    JNINativeInterface_ t{};
#define ENGINE_JNI_STUB(name)                                   \
    SlotName<&JNINativeInterface_::name>::value = #name;        \
    t.name = &Unimplemented<&JNINativeInterface_::name, decltype(t.name)>::call;
    ENGINE_JNI_SLOTS(ENGINE_JNI_STUB)
#undef ENGINE_JNI_STUB
#define ENGINE_JNI_SET(name) t.name = &name;
#define ENGINE_JNI_SET_CALLS(Type)                                                              \
    ENGINE_JNI_SET(Call##Type##Method) ENGINE_JNI_SET(Call##Type##MethodV)                      \
    ENGINE_JNI_SET(Call##Type##MethodA) ENGINE_JNI_SET(CallStatic##Type##Method)                \
    ENGINE_JNI_SET(CallStatic##Type##MethodV) ENGINE_JNI_SET(CallStatic##Type##MethodA)
    ENGINE_JNI_SET_CALLS(Void)
    ENGINE_JNI_SET_CALLS(Boolean)
    ENGINE_JNI_SET_CALLS(Int)
    ENGINE_JNI_SET_CALLS(Float)
    ENGINE_JNI_SET_CALLS(Object)
    ENGINE_JNI_SET(FindClass)
    ENGINE_JNI_SET(GetObjectClass)
    ENGINE_JNI_SET(GetStaticMethodID)
    ENGINE_JNI_SET(GetMethodID)
    ENGINE_JNI_SET(NewStringUTF)
    ENGINE_JNI_SET(GetStringUTFChars)
    ENGINE_JNI_SET(ReleaseStringUTFChars)
    ENGINE_JNI_SET(GetStringUTFLength)
    ENGINE_JNI_SET(GetStringLength)
    ENGINE_JNI_SET(NewGlobalRef)
    ENGINE_JNI_SET(DeleteGlobalRef)
    ENGINE_JNI_SET(NewLocalRef)
    ENGINE_JNI_SET(DeleteLocalRef)
    ENGINE_JNI_SET(ExceptionCheck)
    ENGINE_JNI_SET(ExceptionClear)
    ENGINE_JNI_SET(ExceptionOccurred)
    ENGINE_JNI_SET(GetJavaVM)
#undef ENGINE_JNI_SET_CALLS
#undef ENGINE_JNI_SET
    return t;
}

// Attaching a thread twice is harmless: it gets the env it already has. The third argument, the
// attach options, is ignored.
jint AttachCurrentThread(JavaVM* vm, void** env, void*) {
    *env = static_cast<JavaVmHandle*>(vm)->state->owner.attachCurrentThread();
    return JNI_OK;
}

// Reports success even for a thread that was not attached.
jint DetachCurrentThread(JavaVM* vm) {
    static_cast<JavaVmHandle*>(vm)->state->owner.detachCurrentThread();
    return JNI_OK;
}

// Never attaches. JniHelper::getEnv depends on the JNI_EDETACHED answer to know that it has to
// attach the thread itself.
jint GetEnv(JavaVM* vm, void** env, jint version) {
    if (version != JNI_VERSION_1_1 && version != JNI_VERSION_1_2 && version != JNI_VERSION_1_4 &&
        version != JNI_VERSION_1_6 && version != JNI_VERSION_1_8) {
        *env = nullptr;
        return JNI_EVERSION;
    }
    *env = static_cast<JavaVmHandle*>(vm)->state->owner.currentEnv();
    return *env ? JNI_OK : JNI_EDETACHED;
}

jint DestroyJavaVM(JavaVM*) { javaVmDie("JavaVM function DestroyJavaVM is not implemented by the simulated Java VM"); }

jint AttachCurrentThreadAsDaemon(JavaVM*, void**, void*) {
    javaVmDie("JavaVM function AttachCurrentThreadAsDaemon is not implemented by the simulated Java VM");
}

}  // namespace

// Built once, on first use, and shared by all simulated VMs. Its address also serves as identity:
// javaEnv and SimJavaVM::from recognise an env by comparing its table pointer with this one, so
// there must be only one copy.
const JNINativeInterface_* jniFunctionTable() {
    static const JNINativeInterface_ table = makeFunctionTable();
    return &table;
}

const JNIInvokeInterface_* jniInvokeTable() {
    static const JNIInvokeInterface_ table = [] {
        JNIInvokeInterface_ t{};
        t.DestroyJavaVM = &DestroyJavaVM;
        t.AttachCurrentThread = &AttachCurrentThread;
        t.DetachCurrentThread = &DetachCurrentThread;
        t.GetEnv = &GetEnv;
        t.AttachCurrentThreadAsDaemon = &AttachCurrentThreadAsDaemon;
        return t;
    }();
    return &table;
}

}  // namespace engine
