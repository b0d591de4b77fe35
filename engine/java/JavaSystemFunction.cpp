#include "java/JavaSystemFunction.h"

#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "java/JavaCall.h"
#include "java/JavaSide.h"

namespace engine {

JavaSystemFunction::JavaSystemFunction(JavaSide& side)
    : _side(side), _class(side.vm().defineClass(kClassName)), _object(side.vm().newGlobalObject(_class)) {
    _class.addMethod("getSdCardPath", "()Ljava/lang/String;", [this](JavaCall& call) {
        return call.string(storagePath());
    });
    _class.addMethod("sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     [this](JavaCall& call) {
                         Email email = sendEmail(call.stringArg(0), call.stringArg(1), call.stringArg(2));
                         std::lock_guard<std::mutex> lock(_mutex);
                         _emails.push_back(std::move(email));
                         return JavaCall::none();
                     });
    _class.addMethod("refreshDCIM", "(Ljava/lang/String;)V", [this](JavaCall& call) {
        std::lock_guard<std::mutex> lock(_mutex);
        _rescanned.push_back(call.stringArg(0));
        return JavaCall::none();
    });
    for (const char* name : {"showMoreGame", "newsBlast"})
        _class.addMethod(name, "()V", [](JavaCall&) { return JavaCall::none(); });
    _class.addMethod("endSession", "()V", [this](JavaCall&) {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            hook = _endSession;
        }
        if (hook) hook();
        return JavaCall::none();
    });
    _class.addMethod("isTabletAvailable", "()Z", [this](JavaCall&) {
        std::lock_guard<std::mutex> lock(_mutex);
        return JavaCall::boolean(_tablet);
    });
    _class.addMethod("densityScale", "()F", [this](JavaCall&) {
        std::lock_guard<std::mutex> lock(_mutex);
        return JavaCall::floating(_density);
    });
}

JavaSystemFunction::Email JavaSystemFunction::sendEmail(const std::string& subject, const std::string& body,
                                                       const std::string& file) const {
    namespace fs = std::filesystem;
    Email email{subject, body, file, {}};
    // The mail app reads the attachment when it opens, so it is copied at once: the game may
    // write the same file again for the next picture.
    fs::path outbox = fs::path(storagePath()) / "outbox";
    fs::path copy = outbox / fs::path(file).filename();
    std::error_code error;
    fs::create_directories(outbox, error);
    if (!error) fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error);
    if (error)
        log("Java side: the e-mail attachment %s could not be copied: %s", file.c_str(), error.message().c_str());
    else
        email.copy = copy.string();
    return email;
}

void JavaSystemFunction::setStoragePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _storage = path;
}

std::string JavaSystemFunction::storagePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _storage;
}

void JavaSystemFunction::setTablet(bool tablet) {
    std::lock_guard<std::mutex> lock(_mutex);
    _tablet = tablet;
}

void JavaSystemFunction::setDensityScale(float scale) {
    std::lock_guard<std::mutex> lock(_mutex);
    _density = scale;
}

void JavaSystemFunction::setEndSessionHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(_mutex);
    _endSession = std::move(hook);
}

std::vector<JavaSystemFunction::Email> JavaSystemFunction::emails() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _emails;
}

std::vector<std::string> JavaSystemFunction::rescannedFiles() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _rescanned;
}

void JavaSystemFunction::handOver() {
    _side.schedule(0, [this](JNIEnv* env) {
        SimJavaVM& vm = _side.vm();
        vm.callNative(env, kInitNative, vm.newLocalRef(env, _object));
    });
}

void JavaSystemFunction::takeBack() {
    _side.schedule(0, [this](JNIEnv* env) {
        SimJavaVM& vm = _side.vm();
        vm.callNative(env, kDestroyNative, vm.newLocalRef(env, _object));
    });
}

}  // namespace engine
