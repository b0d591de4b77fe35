/*
 * Keeps the simulated VM's books: classes, references, attached threads, pending exceptions and
 * lent string buffers. A jobject is the address of a JavaRef, and every use goes through
 * refLocked, which accepts only live handles and, for local ones, only the owning thread. Public
 * SimJavaVM methods take the one state mutex and call the Locked methods, which must never be
 * entered without it once the VM is shared. Misuse of a handle or env aborts the process with a
 * message. Native calls are bracketed by beginNative and endNative.
 */
#include "java/SimJavaVM.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/Log.h"
#include "java/JavaString.h"
#include "java/JavaVmState.h"
#include "java/JniHelper.h"

namespace engine {

// Flushes before abort, which need not write out buffered output.
void javaVmDie(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fprintf(stderr, "simulated Java VM: ");
    std::vfprintf(stderr, format, args);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    va_end(args);
    std::abort();
}

JavaEnv* javaEnv(JNIEnv* env, const char* function) {
    // The table pointer is compared before the downcast, because only an env with this table is
    // known to be a JavaEnv.
    if (!env || env->functions != jniFunctionTable())
        javaVmDie("%s: %p is not an env of the simulated Java VM", function, static_cast<void*>(env));
    auto* e = static_cast<JavaEnv*>(env);
    if (e->thread != std::this_thread::get_id())
        javaVmDie("%s: the env was used on a thread it does not belong to", function);
    return e;
}

// The parameter `vm` hides the member of the same name, hence `this->vm`. The Locked calls run
// without the mutex here, as no other thread can reach the state yet.
JavaVmState::JavaVmState(SimJavaVM& vm) : owner(vm) {
    this->vm.functions = jniInvokeTable();
    this->vm.state = this;
    objectClass = &defineClassLocked("java/lang/Object");
    stringClass = &defineClassLocked("java/lang/String");
    classClass = &defineClassLocked("java/lang/Class");
    for (const char* name : {"java/lang/Throwable", "java/lang/NoSuchMethodError", "java/lang/NoClassDefFoundError"})
        defineClassLocked(name);
}

// The references are owned through raw pointers in `refs`; frames only list them, so this loop
// frees local and global ones exactly once.
JavaVmState::~JavaVmState() {
    if (!utfChars.empty())
        log("Java VM: %zu string(s) from GetStringUTFChars were never released", utfChars.size());
    for (JavaRef* r : refs) delete r;
}

// Returns the existing class when the name is known. Classes are held by unique_ptr, so the
// address stays good as the map grows.
JavaClass& JavaVmState::defineClassLocked(const std::string& name) {
    auto& slot = classes[name];
    if (!slot) slot = std::make_unique<JavaClass>(name, *this);
    return *slot;
}

JavaRef* JavaVmState::newRefLocked(std::shared_ptr<JavaObject> object, JavaEnv* localOwner) {
    auto* r = new JavaRef{std::move(object), localOwner};
    refs.insert(r);
    // A local reference joins the innermost frame and dies with it. There is always one, since an
    // env starts with a base frame.
    if (localOwner)
        localOwner->frames.back().push_back(r);
    else
        ++globalRefs;
    return r;
}

JavaRef* JavaVmState::refLocked(jobject ref, JavaEnv* caller, const char* function) const {
    auto* r = reinterpret_cast<JavaRef*>(ref);
    // The handle is looked up as a bare address before it is read, so one that was already deleted
    // can be reported.
    if (!refs.count(r))
        javaVmDie("%s: %p is not a live reference (deleted, made in a frame that has ended, or never made)",
                  function, static_cast<void*>(ref));
    // A null `caller`, meaning an unattached thread, matches no owner, so such a thread can use
    // global references only.
    if (r->env && r->env != caller)
        javaVmDie("%s: local reference %p belongs to another thread; keep a global reference instead", function,
                  static_cast<void*>(ref));
    return r;
}

std::shared_ptr<JavaObject> JavaVmState::objectLocked(jobject ref, JavaEnv* caller, const char* function) const {
    if (!ref) return nullptr;
    return refLocked(ref, caller, function)->object;
}

void JavaVmState::deleteRefLocked(JavaRef* r) {
    if (r->env) {
        // Searched from the innermost frame outward, where recent references are. The entry must
        // leave its frame before the delete, or the end of the frame would delete it again.
        for (auto frame = r->env->frames.rbegin(); frame != r->env->frames.rend(); ++frame) {
            auto it = std::find(frame->begin(), frame->end(), r);
            if (it != frame->end()) {
                frame->erase(it);
                break;
            }
        }
    } else {
        --globalRefs;
    }
    refs.erase(r);
    delete r;
}

// Makes the class object on first request and keeps it, so all references to one class share one
// object.
std::shared_ptr<JavaObject> JavaVmState::classObjectLocked(JavaClass& javaClass) {
    auto& slot = classObjects[&javaClass];
    if (!slot) {
        slot = std::make_shared<JavaObject>();
        slot->javaClass = classClass;
        slot->classValue = &javaClass;
    }
    return slot;
}

// Defines the throwable's class if needed. No reference is made; the object lives through the
// env's `exception` until someone asks for a handle.
std::shared_ptr<JavaObject> JavaVmState::throwableLocked(const std::string& className, const std::string& message) {
    auto t = std::make_shared<JavaObject>();
    t->javaClass = &defineClassLocked(className);
    t->message = message;
    return t;
}

// A thread that is already attached gets its existing env back, with its frames and pending
// exception untouched.
JavaEnv* JavaVmState::attachLocked() {
    auto& slot = envs[std::this_thread::get_id()];
    if (!slot) {
        slot = std::make_unique<JavaEnv>();
        slot->functions = jniFunctionTable();
        slot->state = this;
        slot->thread = std::this_thread::get_id();
    }
    return slot.get();
}

// Frees the thread's local references in every frame and then the env itself, so `env` dangles
// afterwards. Global references made by the thread stay.
void JavaVmState::detachLocked(JavaEnv* env) {
    for (auto& frame : env->frames)
        for (JavaRef* r : frame) {
            refs.erase(r);
            delete r;
        }
    envs.erase(env->thread);
}

std::string JavaVmState::renderLocked(jobject ref, JavaEnv* caller) const {
    auto o = objectLocked(ref, caller, "rendering an argument");
    if (!o) return "null";
    if (o->javaClass == stringClass) {
        std::string out = "\"";
        for (char c : utf8FromUtf16(o->chars)) {
            // Escapes quotes and backslashes so that the end of the string is clear in the log:
            // a"b becomes "a\"b". Going byte by byte is fine, as UTF-8 never uses these bytes
            // inside a longer character.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }
    if (o->classValue) return "class " + o->classValue->name();
    return "<" + o->javaClass->name() + ">";
}

SimJavaVM::SimJavaVM() : _state(std::make_unique<JavaVmState>(*this)) {}

SimJavaVM::~SimJavaVM() {
    // Uninstalls this VM while its state still exists. The generation changes too, which tells
    // holders of global references not to touch them.
    if (JniHelper::getJavaVM() == javaVM()) JniHelper::setJavaVM(nullptr);
}

JavaVM* SimJavaVM::javaVM() { return &_state->vm; }

// Answers null for a foreign env, where javaEnv would abort.
SimJavaVM* SimJavaVM::from(JNIEnv* env) {
    if (!env || env->functions != jniFunctionTable()) return nullptr;
    return &static_cast<JavaEnv*>(env)->state->owner;
}

JNIEnv* SimJavaVM::attachCurrentThread() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->attachLocked();
}

void SimJavaVM::detachCurrentThread() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto it = _state->envs.find(std::this_thread::get_id());
    if (it != _state->envs.end()) _state->detachLocked(it->second.get());
}

JNIEnv* SimJavaVM::currentEnv() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto it = _state->envs.find(std::this_thread::get_id());
    return it == _state->envs.end() ? nullptr : it->second.get();
}

JavaClass& SimJavaVM::defineClass(const std::string& name) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->defineClassLocked(name);
}

JavaClass* SimJavaVM::findClass(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto it = _state->classes.find(name);
    return it == _state->classes.end() ? nullptr : it->second.get();
}

jobject SimJavaVM::newGlobalObject(JavaClass& javaClass) {
    auto o = std::make_shared<JavaObject>();
    o->javaClass = &javaClass;
    std::lock_guard<std::mutex> lock(_state->mutex);
    return reinterpret_cast<jobject>(_state->newRefLocked(std::move(o), nullptr));
}

// Unlike NewLocalRef in the function table, this works with an exception pending, as it skips the
// check in `enter`. Null gives null.
jobject SimJavaVM::newLocalRef(JNIEnv* env, jobject ref) {
    JavaEnv* e = javaEnv(env, "newLocalRef");
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto o = _state->objectLocked(ref, e, "newLocalRef");
    return o ? reinterpret_cast<jobject>(_state->newRefLocked(std::move(o), e)) : nullptr;
}

jclass SimJavaVM::classRef(JNIEnv* env, JavaClass& javaClass) {
    JavaEnv* e = javaEnv(env, "classRef");
    std::lock_guard<std::mutex> lock(_state->mutex);
    return reinterpret_cast<jclass>(_state->newRefLocked(_state->classObjectLocked(javaClass), e));
}

jstring SimJavaVM::newString(JNIEnv* env, const std::string& utf8) {
    JavaEnv* e = javaEnv(env, "newString");
    auto o = std::make_shared<JavaObject>();
    o->chars = utf16FromUtf8(utf8);
    std::lock_guard<std::mutex> lock(_state->mutex);
    o->javaClass = _state->stringClass;
    return reinterpret_cast<jstring>(_state->newRefLocked(std::move(o), e));
}

// Needs no env: the caller is found by its thread. A thread that is not attached can read strings
// through global references only.
std::string SimJavaVM::stringValue(jobject string) const {
    if (!string) return {};
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto it = _state->envs.find(std::this_thread::get_id());
    auto o = _state->objectLocked(string, it == _state->envs.end() ? nullptr : it->second.get(), "stringValue");
    if (o->javaClass != _state->stringClass) javaVmDie("stringValue: %p is not a string", static_cast<void*>(string));
    return utf8FromUtf16(o->chars);
}

JavaClass* SimJavaVM::classOf(jobject ref) const {
    if (!ref) return nullptr;
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto it = _state->envs.find(std::this_thread::get_id());
    return _state->objectLocked(ref, it == _state->envs.end() ? nullptr : it->second.get(), "classOf")->javaClass;
}

// Opens a frame that collects the local references this thread makes from now on.
SimJavaVM::LocalFrame::LocalFrame(JNIEnv* env) : _env(env) {
    JavaEnv* e = javaEnv(env, "LocalFrame");
    std::lock_guard<std::mutex> lock(e->state->mutex);
    e->frames.emplace_back();
}

// Deletes what is left in the innermost frame, so frames must end in reverse order and on the
// thread that opened them; javaEnv dies on another one.
SimJavaVM::LocalFrame::~LocalFrame() {
    JavaEnv* e = javaEnv(_env, "LocalFrame");
    std::lock_guard<std::mutex> lock(e->state->mutex);
    for (JavaRef* r : e->frames.back()) {
        e->state->refs.erase(r);
        delete r;
    }
    e->frames.pop_back();
}

void SimJavaVM::registerNative(const std::string& symbol, void* function) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->natives[symbol] = function;
}

// A registered function wins over an exported symbol of the same name. The lock is released before
// dlsym, which searches the symbols of the running program and its libraries.
void* SimJavaVM::findNative(const std::string& symbol) const {
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        auto it = _state->natives.find(symbol);
        if (it != _state->natives.end()) return it->second;
    }
    return dlsym(RTLD_DEFAULT, symbol.c_str());
}

std::string SimJavaVM::renderArg(jobject ref) const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    auto it = _state->envs.find(std::this_thread::get_id());
    return _state->renderLocked(ref, it == _state->envs.end() ? nullptr : it->second.get());
}

// Builds the signature form of the object's class: a string gives "Ljava/lang/String;", and null
// is taken as java/lang/Object.
std::string SimJavaVM::typeCode(jobject ref) const {
    JavaClass* c = classOf(ref);
    return "L" + (c ? c->name() : std::string("java/lang/Object")) + ";";
}

// Call before running a native, and endNative after it. Null means there is no such function; it
// is then reported but not added to the call log. findNative takes the mutex itself, so it must
// not be held here.
void* SimJavaVM::beginNative(JNIEnv* env, const std::string& symbol, const std::string& signature,
                             std::vector<std::string> args) {
    JavaEnv* e = javaEnv(env, symbol.c_str());
    if (e->exception) javaVmDie("%s: called with an exception pending", symbol.c_str());
    void* function = findNative(symbol);
    if (!function) {
        log("Java side: the program has no native %s", symbol.c_str());
        return nullptr;
    }
    _state->callLog.add({true, "", symbol, signature, std::move(args)});
    return function;
}

void SimJavaVM::endNative(JNIEnv* env, const std::string& symbol) {
    JavaEnv* e = javaEnv(env, symbol.c_str());
    // Takes the exception off the env, so that the next beginNative on this thread does not die on
    // it. It is logged and dropped, not passed on.
    std::shared_ptr<JavaObject> pending = std::exchange(e->exception, nullptr);
    if (pending)
        log("Java side: native %s returned with %s pending (%s)", symbol.c_str(), pending->javaClass->name().c_str(),
            pending->message.c_str());
}

JavaCallLog& SimJavaVM::callLog() { return _state->callLog; }

size_t SimJavaVM::globalRefCount() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->globalRefs;
}

// Sums all open frames, not just the innermost: frames holding 2 and 3 references give 5.
size_t SimJavaVM::localRefCount(JNIEnv* env) const {
    JavaEnv* e = javaEnv(env, "localRefCount");
    std::lock_guard<std::mutex> lock(_state->mutex);
    size_t n = 0;
    for (auto& frame : e->frames) n += frame.size();
    return n;
}

size_t SimJavaVM::unreleasedStringChars() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->utfChars.size();
}

}  // namespace engine
