/*
 * Forwards the JavaDevice calls to a simulated Java side, the single JavaSide object that each
 * method here works on. Hooks are installed in the constructor, before start can be called. The
 * thread that runs the native start hook is attached to the simulated VM there and detached by
 * leaveEngineThread. Nothing here reports a failure: the methods that take an error string return
 * true and leave it untouched.
 */
#include "JavaDevice.h"
#include "java/JavaSide.h"

using namespace engine;

namespace host {
namespace {

class SimulatedDevice : public JavaDevice {
public:
    // The plain settings are copied by sideSettings first; only then does the body move the two
    // hooks out of the same object.
    explicit SimulatedDevice(Settings settings) : _java(sideSettings(settings)) {
        _java.glView().setMultiTouchHook(std::move(settings.multiTouch));
        _java.systemFunction().setEndSessionHook(std::move(settings.endSession));
    }

    JavaVM* javaVM() override { return _java.javaVM(); }

    bool start(std::string&) override {
        _java.start();
        return true;
    }

    void stop() override { _java.stop(); }

    void callStartHook(const std::function<void(JNIEnv*, jobject)>& hook) override {
        // Attaching comes first because it yields the JNIEnv that the frame, the class reference
        // and the hook all need. The local frame encloses both the reference and the hook's run,
        // and ends when this method returns.
        SimJavaVM& vm = _java.vm();
        JNIEnv* env = vm.attachCurrentThread();
        SimJavaVM::LocalFrame frame(env);
        hook(env, vm.classRef(env, _java.glView().javaClass()));
    }

    void leaveEngineThread() override { _java.vm().detachCurrentThread(); }

    void advance(double gameSeconds) override { _java.advance(gameSeconds); }

    std::vector<JavaCallRecord> takeCalls() override { return _java.callLog().take(); }

    void setCameraPicture(const std::string& path) override { _java.camera().setPicture(path); }
    void reportCameraPicture(const std::string& path) override { _java.camera().deliverPicture(path); }
    void reportAlbumChoice(const std::string& path) override { _java.album().deliverChoice(path); }

    bool setMethodMissing(const std::string& className, const std::string& method, std::string&) override {
        _java.vm().defineClass(className).setMethodMissing(method);
        return true;
    }

    void setAdAnswer(JavaAdKind kind, const JavaAdAnswer& answer) override { _java.ads(kind).setAnswer(answer); }
    void clickAd(JavaAdKind kind) override { _java.ads(kind).click(); }
    void grantReward(const std::string& item, int amount, bool success) override {
        _java.ads(JavaAdKind::Rewarded).reward(item, amount, success);
    }

private:
    static JavaSide::Settings sideSettings(const Settings& s) {
        JavaSide::Settings out;
        out.storagePath = s.storagePath;
        out.tablet = s.tablet;
        out.densityScale = s.densityScale;
        return out;
    }

    JavaSide _java;
};

}  // namespace

std::unique_ptr<JavaDevice> makeSimulatedDevice(JavaDevice::Settings settings) {
    return std::make_unique<SimulatedDevice>(std::move(settings));
}

}  // namespace host
