/*
 * Runs the device's Java side on a real Java VM inside this process and offers it through the
 * JavaDevice interface. makeRealVmDevice first gets the process-wide VM from makeVm, then builds a
 * RealVmDevice, whose find() looks up the classes and method ids that the other methods call
 * through JNI. Calls go out as static Java methods and come back as text lines, which takeCalls()
 * turns into records and scans for two kinds the host must act on. The VM's own messages take a
 * separate path, through vmPrint into a shared state that realVmOutput() reads.
 */
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "JavaDevice.h"
#include "base/Log.h"
#include "java/JavaString.h"

#ifndef FROTHY_LIBJVM
#define FROTHY_LIBJVM ""
#define FROTHY_BOOT_JAR ""
#define FROTHY_DEVICE_JAR ""
#endif

using namespace engine;

namespace host {
namespace {

// The one VM of the process and what it has written.
struct RealVm {
    // Guards the fields below. vmPrint takes it too, so nobody may hold it while the VM can print
    // on the same thread: a std::mutex cannot be locked twice.
    std::mutex mutex;
    JavaVM* vm = nullptr;
    std::string failure;  // why it could not be made; it is not tried again
    std::vector<std::string> lines;
    // Output that has had no newline yet; vmPrint moves it to lines once the newline arrives.
    std::string partial;
};

RealVm& realVm() {
    static RealVm* vm = new RealVm();  // lives as long as the VM: to the end of the process
    return *vm;
}

// The VM writes its messages (the checks' warnings and their stacks) through this, in pieces.
jint JNICALL vmPrint(FILE*, const char* format, va_list args) {
    char buffer[2048];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) return n;
    std::fputs(buffer, stderr);
    RealVm& vm = realVm();
    std::lock_guard<std::mutex> lock(vm.mutex);
    vm.partial += buffer;
    // With partial empty, the pieces "WARNING: " and "x\n  at" give the line "WARNING: x" and
    // leave "  at" waiting. One piece may hold several newlines, hence the loop.
    for (size_t end; (end = vm.partial.find('\n')) != std::string::npos;) {
        vm.lines.push_back(vm.partial.substr(0, end));
        vm.partial.erase(0, end + 1);
    }
    return n;
}

// Makes the VM on the first call. Later calls get the stored pointer, or null with the reason kept
// from the first failure. The thread that makes the VM is attached to it from then on, as
// JNI_CreateJavaVM does.
JavaVM* makeVm(std::string& error) {
    RealVm& state = realVm();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (state.vm || !state.failure.empty()) {
        error = state.failure;
        return state.vm;
    }
    // Keeps the reason before returning null, so that the test above can answer later calls with
    // it. The lock must be held here.
    auto fail = [&](std::string why) {
        state.failure = std::move(why);
        error = state.failure;
        return nullptr;
    };
    if (!*FROTHY_LIBJVM) return fail("the program was built without a JDK");
    // The handle is kept open for good, as the VM runs from this library until the process ends.
    // RTLD_LOCAL keeps its symbols out of the program's global lookup.
    void* library = dlopen(FROTHY_LIBJVM, RTLD_NOW | RTLD_LOCAL);
    if (!library) return fail(std::string("cannot load ") + FROTHY_LIBJVM + ": " + dlerror());
    using Create = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<Create>(dlsym(library, "JNI_CreateJavaVM"));
    if (!create) return fail(std::string(FROTHY_LIBJVM) + " has no JNI_CreateJavaVM");

    // These three strings must live until create returns: the options below hold pointers into
    // them, not copies.
    std::string classPath = std::string("-Djava.class.path=") + FROTHY_BOOT_JAR;
    std::string deviceJar = std::string("-Dfrothy.device.jar=") + FROTHY_DEVICE_JAR;
    std::string loader = "-Djava.system.class.loader=frothy.boot.DeviceLoader";
    // -Xrs: the signals of the terminal stay the program's; the serial collector and the
    // first compiler tier keep the start short. The class-data archive is off: it cannot hold
    // classes of our own system class loader and would say so on every start.
    const char* plain[] = {"-Xcheck:jni", "-Xrs", "-Xshare:off", "-XX:+UseSerialGC",
                           "-XX:TieredStopAtLevel=1", "-Xmx256m"};
    std::vector<JavaVMOption> options;
    for (const std::string* s : {&classPath, &deviceJar, &loader})
        options.push_back({const_cast<char*>(s->c_str()), nullptr});
    for (const char* s : plain) options.push_back({const_cast<char*>(s), nullptr});
    // This option carries a function instead of text: the VM prints through the one given in
    // extraInfo.
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the creation fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    lock.unlock();  // the VM prints while it starts
    jint result = create(&vm, &env, &args);
    // Taken again before the shared state is written, by fail() or by the line that stores the VM.
    lock.lock();
    if (result != JNI_OK) return fail("JNI_CreateJavaVM failed with " + std::to_string(result));
    state.vm = vm;
    return vm;
}

// Indexed by the number of a JavaAdKind, so the order must follow that enum. The Java side
// receives these words.
constexpr const char* kAdKinds[] = {"banner", "rect", "interstitial", "crosspromo", "rewarded", "native"};

// Usable once find() has returned true, because the other methods use the class references and
// method ids without testing them. Strings made for a call are released by hand after it: a thread
// that was attached from native code does not return to Java, where its local references would be
// freed.
class RealVmDevice : public JavaDevice {
public:
    RealVmDevice(Settings settings, JavaVM* vm) : _settings(std::move(settings)), _vm(vm) {}

    // Only the references go. The VM belongs to the process, and a later device gets the same one
    // from makeVm.
    ~RealVmDevice() override {
        if (JNIEnv* e = env()) {
            if (_device) e->DeleteGlobalRef(_device);
            if (_loader) e->DeleteGlobalRef(_loader);
        }
    }

    bool find(std::string& error) {
        JNIEnv* e = env();
        // On a thread with no Java caller, FindClass asks the system class loader, which is the
        // DeviceLoader named in makeVm's options.
        _device = globalClass(e, "frothy/device/Device");
        _loader = globalClass(e, "frothy/boot/DeviceLoader");
        if (!_device || !_loader) {
            error = "the device's classes are not on the real Java VM's class path";
            return false;
        }
        struct Lookup {
            jmethodID* id;
            jclass owner;
            const char* name;
            const char* signature;
        };
        // The signature decides which jvalue member a call must fill: l for a string, z for Z, i
        // for I, f for F and d for D. So start, with a string, Z and F, fills l, z and f in that
        // order. Change both together.
        const Lookup lookups[] = {
            {&_start, _device, "start", "(Ljava/lang/String;ZF)V"},
            {&_stop, _device, "stop", "()V"},
            {&_advance, _device, "advance", "(D)V"},
            {&_takeCalls, _device, "takeCalls", "()[Ljava/lang/String;"},
            {&_setCameraPicture, _device, "setCameraPicture", "(Ljava/lang/String;Z)V"},
            {&_deliverCamera, _device, "deliverCameraPicture", "(Ljava/lang/String;Z)V"},
            {&_deliverAlbum, _device, "deliverAlbumChoice", "(Ljava/lang/String;)V"},
            {&_setAdAnswer, _device, "setAdAnswer", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;D)Z"},
            {&_clickAd, _device, "clickAd", "(Ljava/lang/String;)Z"},
            {&_rewardAd, _device, "rewardAd", "(Ljava/lang/String;IZ)V"},
            {&_markMissing, _loader, "markMissing", "(Ljava/lang/String;Ljava/lang/String;)Z"},
        };
        for (const Lookup& l : lookups) {
            *l.id = e->GetStaticMethodID(l.owner, l.name, l.signature);
            if (!*l.id) {
                // A failed lookup leaves a Java exception pending, and most JNI functions may not
                // be called until it is cleared.
                e->ExceptionClear();
                error = std::string("the device's Java classes have no ") + l.name + " " + l.signature;
                return false;
            }
        }
        return true;
    }

    JavaVM* javaVM() override { return _vm; }

    bool start(std::string& error) override {
        // Until this is set, the id equals that of no running thread, so followHooks() holds all
        // hooked calls back.
        _engineThread = std::this_thread::get_id();
        JNIEnv* e = env();
        jstring storage = text(e, _settings.storagePath);
        jvalue args[3];
        args[0].l = storage;
        args[1].z = _settings.tablet ? JNI_TRUE : JNI_FALSE;
        args[2].f = _settings.densityScale;
        e->CallStaticVoidMethodA(_device, _start, args);
        bool ok = checked(e, "start");
        e->DeleteLocalRef(storage);
        if (!ok) error = "the device's Java side did not start (its exception is on the standard error)";
        return ok;
    }

    void stop() override {
        JNIEnv* e = env();
        e->CallStaticVoidMethod(_device, _stop);
        checked(e, "stop");
    }

    // The start hook is given the device's class, the Java side's start-up.
    void callStartHook(const std::function<void(JNIEnv*, jobject)>& hook) override {
        JNIEnv* e = env();
        // The hook gets a local reference, which is freed right after it; the global one stays
        // with this object.
        auto self = static_cast<jclass>(e->NewLocalRef(_device));
        hook(e, self);
        e->DeleteLocalRef(self);
    }

    // The engine thread made the VM and stays attached for the life of the process.
    void leaveEngineThread() override {}

    void advance(double gameSeconds) override {
        JNIEnv* e = env();
        jvalue at;
        at.d = gameSeconds;
        e->CallStaticVoidMethodA(_device, _advance, &at);
        checked(e, "advance");
    }

    // Ends in followHooks() even when nothing new came or the Java side threw, so that calls held
    // back from another thread are still delivered when the engine thread takes.
    std::vector<JavaCallRecord> takeCalls() override {
        JNIEnv* e = env();
        auto taken = static_cast<jobjectArray>(e->CallStaticObjectMethod(_device, _takeCalls));
        std::vector<JavaCallRecord> records;
        if (checked(e, "takeCalls") && taken) {
            jsize count = e->GetArrayLength(taken);
            for (jsize i = 0; i < count; ++i) {
                auto line = static_cast<jstring>(e->GetObjectArrayElement(taken, i));
                records.push_back(record(utf8(e, line)));
                // Freed inside the loop, so the number of live local references does not grow with
                // the list.
                e->DeleteLocalRef(line);
            }
        }
        if (taken) e->DeleteLocalRef(taken);
        followHooks(records);
        return records;
    }

    void setCameraPicture(const std::string& path) override { callWithPath(_setCameraPicture, path, true); }
    void reportCameraPicture(const std::string& path) override { callWithPath(_deliverCamera, path, true); }
    void reportAlbumChoice(const std::string& path) override { callWithPath(_deliverAlbum, path, std::nullopt); }

    bool setMethodMissing(const std::string& className, const std::string& method, std::string& error) override {
        JNIEnv* e = env();
        jvalue args[2];
        args[0].l = text(e, className);
        args[1].l = text(e, method);
        jboolean taken = e->CallStaticBooleanMethodA(_loader, _markMissing, args);
        // The answer counts only if no exception is pending, since a call that threw has no
        // defined result.
        bool ok = checked(e, "markMissing") && taken;
        e->DeleteLocalRef(args[0].l);
        e->DeleteLocalRef(args[1].l);
        if (!ok)
            error = "the real Java VM has loaded " + className + " already, and a loaded class keeps its methods";
        return ok;
    }

    void setAdAnswer(JavaAdKind kind, const JavaAdAnswer& answer) override {
        // A result other than NoFill and Fail is sent as "open". The error text and the seconds go
        // along in each case.
        const char* mode = answer.result == JavaAdAnswer::Result::NoFill ? "nofill"
                           : answer.result == JavaAdAnswer::Result::Fail ? "fail"
                                                                         : "open";
        JNIEnv* e = env();
        jvalue args[4];
        args[0].l = text(e, kAdKinds[static_cast<int>(kind)]);
        args[1].l = text(e, mode);
        args[2].l = text(e, answer.error);
        args[3].d = answer.openSeconds;
        e->CallStaticBooleanMethodA(_device, _setAdAnswer, args);
        checked(e, "setAdAnswer");
        // Stops at 3 because the fourth argument is a double, not a reference.
        for (int i = 0; i < 3; ++i) e->DeleteLocalRef(args[i].l);
    }

    void clickAd(JavaAdKind kind) override {
        JNIEnv* e = env();
        jvalue name;
        name.l = text(e, kAdKinds[static_cast<int>(kind)]);
        e->CallStaticBooleanMethodA(_device, _clickAd, &name);
        checked(e, "clickAd");
        e->DeleteLocalRef(name.l);
    }

    void grantReward(const std::string& item, int amount, bool success) override {
        JNIEnv* e = env();
        jvalue args[3];
        args[0].l = text(e, item);
        args[1].i = amount;
        args[2].z = success ? JNI_TRUE : JNI_FALSE;
        e->CallStaticVoidMethodA(_device, _rewardAd, args);
        checked(e, "rewardAd");
        e->DeleteLocalRef(args[0].l);
    }

private:
    // The calling thread's env; a thread that is not the VM's yet is attached (as a daemon,
    // so that it never holds the VM's end up).
    JNIEnv* env() {
        // GetEnv answers JNI_EDETACHED for a thread the VM does not know, and just then is
        // attaching tried. Nothing here detaches the thread again, so its later calls get their
        // env from GetEnv alone.
        void* e = nullptr;
        if (_vm->GetEnv(&e, JNI_VERSION_1_8) == JNI_EDETACHED &&
            _vm->AttachCurrentThreadAsDaemon(&e, nullptr) != JNI_OK)
            return nullptr;
        return static_cast<JNIEnv*>(e);
    }

    static jclass globalClass(JNIEnv* e, const char* name) {
        jclass local = e->FindClass(name);
        if (!local) {
            e->ExceptionClear();
            return nullptr;
        }
        // A local reference is good on this thread only. The global one serves other threads too
        // and keeps the class loaded, which keeps its method ids valid.
        auto global = static_cast<jclass>(e->NewGlobalRef(local));
        e->DeleteLocalRef(local);
        return global;
    }

    // A Java exception from the device's own code is a fault of the device: it is printed
    // with its stack and cleared, and the call counts as failed.
    static bool checked(JNIEnv* e, const char* what) {
        if (!e->ExceptionCheck()) return true;
        // ExceptionDescribe also clears the pending exception, so the next JNI call may follow
        // without ExceptionClear.
        e->ExceptionDescribe();
        log("the device's Java side threw in %s", what);
        return false;
    }

    // NewStringUTF wants modified UTF-8, which writes a character above U+FFFF as two surrogates
    // of three bytes each. The caller must delete the returned local reference.
    static jstring text(JNIEnv* e, const std::string& utf8) {
        return e->NewStringUTF(modifiedUtf8FromUtf8(utf8).c_str());
    }

    static std::string utf8(JNIEnv* e, jstring s) {
        if (!s) return {};
        const char* chars = e->GetStringUTFChars(s, nullptr);
        if (!chars) return {};
        std::string out = utf8FromModifiedUtf8(chars);
        e->ReleaseStringUTFChars(s, chars);
        return out;
    }

    // Serves Java methods with and without a flag. JNI reads as many arguments as the signature
    // names, so for deliverAlbumChoice, which takes just the path, args[1] is filled but not read.
    void callWithPath(jmethodID method, const std::string& path, std::optional<bool> flag) {
        JNIEnv* e = env();
        jvalue args[2];
        args[0].l = text(e, path);
        args[1].z = flag.value_or(false) ? JNI_TRUE : JNI_FALSE;
        e->CallStaticVoidMethodA(_device, method, args);
        checked(e, "a picture call");
        e->DeleteLocalRef(args[0].l);
    }

    // "J|N", class, method or symbol, signature, arguments; separated by U+001F.
    static JavaCallRecord record(const std::string& line) {
        std::vector<std::string> fields;
        size_t from = 0;
        for (size_t at; (at = line.find('\x1f', from)) != std::string::npos; from = at + 1)
            fields.push_back(line.substr(from, at - from));
        fields.push_back(line.substr(from));
        JavaCallRecord r;
        // The fields J, a/B, run, (I)V, 7 give toNative false and args {"7"}. A shorter line is
        // padded with empty fields, so that fields[3] exists and begin() + 4 is at most the end.
        fields.resize(std::max<size_t>(fields.size(), 4));
        r.toNative = fields[0] == "N";
        r.className = fields[1];
        r.method = fields[2];
        r.signature = fields[3];
        r.args.assign(fields.begin() + 4, fields.end());
        return r;
    }

    // The drawing view's switch and the end of the session reach the host on the engine thread;
    // calls taken on another thread wait for the engine thread's next take.
    void followHooks(const std::vector<JavaCallRecord>& records) {
        std::vector<JavaCallRecord> due;
        {
            std::lock_guard<std::mutex> lock(_hooksMutex);
            for (const JavaCallRecord& r : records) {
                bool hooked = (r.className == "com/common/jdview/Jd_glView" && r.method == "setMultTouch") ||
                              (r.className == "com/common/android/jni/VbSystemFunction" && r.method == "endSession");
                if (hooked && !r.toNative) _deferredHooks.push_back(r);
            }
            if (std::this_thread::get_id() != _engineThread) return;
            // Swapped out under the lock and run after its release, so a hook may itself call
            // takeCalls() without locking the mutex twice. Calls held back earlier come first.
            due.swap(_deferredHooks);
        }
        // Multi-touch is on for a first argument of exactly "true"; another value or no argument
        // turns it off. A hook that the settings leave unset is skipped.
        for (const JavaCallRecord& r : due) {
            if (r.method == "setMultTouch" && _settings.multiTouch)
                _settings.multiTouch(!r.args.empty() && r.args[0] == "true");
            else if (r.method == "endSession" && _settings.endSession)
                _settings.endSession();
        }
    }

    Settings _settings;
    JavaVM* _vm;
    jclass _device = nullptr;
    jclass _loader = nullptr;
    jmethodID _start = nullptr, _stop = nullptr, _advance = nullptr, _takeCalls = nullptr;
    jmethodID _setCameraPicture = nullptr, _deliverCamera = nullptr, _deliverAlbum = nullptr;
    jmethodID _setAdAnswer = nullptr, _clickAd = nullptr, _rewardAd = nullptr, _markMissing = nullptr;
    std::thread::id _engineThread;
    std::mutex _hooksMutex;
    std::vector<JavaCallRecord> _deferredHooks;
};

}  // namespace

// Null means that error holds the reason. When find() fails, the device is destroyed with whatever
// references it had made, while the VM stays.
std::unique_ptr<JavaDevice> makeRealVmDevice(JavaDevice::Settings settings, std::string& error) {
    JavaVM* vm = makeVm(error);
    if (!vm) return nullptr;
    auto device = std::make_unique<RealVmDevice>(std::move(settings), vm);
    if (!device->find(error)) return nullptr;
    return device;
}

// A copy of the finished lines since the VM was made. Nothing is removed, so a second call returns
// the earlier lines again, and text without its newline is not included.
std::vector<std::string> realVmOutput() {
    RealVm& vm = realVm();
    std::lock_guard<std::mutex> lock(vm.mutex);
    return vm.lines;
}

}  // namespace host

// The device's Java side loads the game's library by name; the game is linked into this
// program, so it is a built-in library and the VM finds the game's natives among the program's
// exported symbols, as a device finds them in the game's library. The game's own JNI_OnLoad,
// when it has one, runs as on loading.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_frothymix(JavaVM* vm, void* reserved) {
    // The VM looks for JNI_OnLoad_ plus the library's name to recognise a built-in library, and
    // accepts it only with version 1.8 or later. The search below may find the JNI_OnLoad of
    // another loaded library, so it is called only when its load address equals that of this
    // function, which means both are in the same image.
    Dl_info self{}, game{};
    void* onLoad = dlsym(RTLD_DEFAULT, "JNI_OnLoad");
    if (onLoad && dladdr(reinterpret_cast<void*>(&JNI_OnLoad_frothymix), &self) && dladdr(onLoad, &game) &&
        self.dli_fbase == game.dli_fbase)
        reinterpret_cast<jint (*)(JavaVM*, void*)>(onLoad)(vm, reserved);
    return JNI_VERSION_1_8;
}
