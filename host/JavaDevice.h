#pragma once

#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "java/JavaAds.h"
#include "java/JavaCallLog.h"

namespace host {

// The Java side of the device the game runs on: the engine's simulated one, or the device's
// Java classes on a real Java VM. The host drives both the same way: the Java side does what
// it does of its own accord on its own thread, at game time, when the host advances it.
class JavaDevice {
public:
    struct Settings {
        std::string storagePath;  // reported by getSdCardPath, without a trailing "/"
        bool tablet = false;
        float densityScale = 2.0f;
        // Called on the engine thread: the drawing view switches multi-touch; the game ends
        // the session.
        std::function<void(bool)> multiTouch;
        std::function<void()> endSession;
    };

    virtual ~JavaDevice() = default;

    virtual JavaVM* javaVM() = 0;
    // Loads the game's natives and hands the bridge objects over; returns when that has run.
    virtual bool start(std::string& error) = 0;
    // Takes the system-function object back; returns when that has run.
    virtual void stop() = 0;
    // Calls the game's native start hook on the engine thread, as the Java side's start-up does.
    virtual void callStartHook(const std::function<void(JNIEnv*, jobject)>& hook) = 0;
    // The engine thread is done with the Java side.
    virtual void leaveEngineThread() = 0;

    // Moves game time forward and delivers what is due, returning when it has run.
    virtual void advance(double gameSeconds) = 0;
    // The calls across the bridge since the last take, in the order made.
    virtual std::vector<engine::JavaCallRecord> takeCalls() = 0;

    // The file that the next capture reports as saved.
    virtual void setCameraPicture(const std::string& path) = 0;
    // A picture reported from the Java side's thread at the next advance.
    virtual void reportCameraPicture(const std::string& path) = 0;
    virtual void reportAlbumChoice(const std::string& path) = 0;
    // From now on the method (every overload) of the class (slash form) is missing; false
    // with a reason when the Java side cannot take it away.
    virtual bool setMethodMissing(const std::string& className, const std::string& method, std::string& error) = 0;
    virtual void setAdAnswer(engine::JavaAdKind kind, const engine::JavaAdAnswer& answer) = 0;
    // The player taps an ad; the rewarded ad grants its reward.
    virtual void clickAd(engine::JavaAdKind kind) = 0;
    virtual void grantReward(const std::string& item, int amount, bool success) = 0;
};

std::unique_ptr<JavaDevice> makeSimulatedDevice(JavaDevice::Settings settings);

// The device's Java classes on the JDK's Java VM, made once per process with -Xcheck:jni (a
// process cannot make a second VM). Null with a reason when there is no VM to be had.
std::unique_ptr<JavaDevice> makeRealVmDevice(JavaDevice::Settings settings, std::string& error);

// Every line the real VM has written so far (its checks' warnings among them); they are also
// passed on to the standard error.
std::vector<std::string> realVmOutput();

}  // namespace host
