/*
 * These tests drive the static QkAds calls against a simulated Java side and look at both
 * directions of the bridge. Requests go out and are read back from the Java call log, or from the
 * error log while no Java object has been handed over. Reports come in through the native entry
 * points on the Java thread and reach the delegate at the next engine step. QkAds keeps its state
 * between tests, so the fixture resets it after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/AndroidAdManager.h"
#include "frame/QkAds.h"
#include "java/JavaCall.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The native entry points are looked up by their full JNI name. Adding "nativeInit" gives
// Java_com_common_android_jni_AndroidAdManager_nativeInit.
constexpr const char* kNative = "Java_com_common_android_jni_AndroidAdManager_";

// Turns each report into one line of text and notes the thread it came in on, so a test can
// compare content, order and thread.
class Recorder : public QkAdsDelegate {
public:
    void onBannerLoaded() override { note("banner loaded"); }
    void onBannerFailed(const std::string& error) override { note("banner failed " + error); }
    void onInterstitialLoaded() override { note("interstitial loaded"); }
    void onInterstitialFailed(const std::string& error) override { note("interstitial failed " + error); }
    void onInterstitialShown() override { note("interstitial shown"); }
    void onInterstitialDismissed() override { note("interstitial dismissed"); }

    void note(const std::string& text) {
        events.push_back(text);
        threads.push_back(std::this_thread::get_id());
    }
    // Filled in step with threads: entry i of both lists belongs to the same report.
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

// The simulated Java side with the older ads object, handed over on the Java thread.
class QkAdsTest : public ::testing::Test {
protected:
    // The bridge and the visibility flag are static and would leak into the next test. The Java
    // side is there only after startJava(), and it is stopped and this thread detached before the
    // object that owns the VM goes.
    void TearDown() override {
        QkAds::destroy();
        QkAds::bannerAdVisibility = false;
        if (java) {
            java->stop();
            java->vm().detachCurrentThread();
            java.reset();
        }
    }

    // Brings up the Java side in the order the bridge needs: the VM is registered, the class gets
    // its methods, and only then does nativeInit hand over the object. Without that last step
    // requests log failures instead of reaching Java.
    void startJava(bool tablet = false, float density = 2.0f) {
        JavaSide::Settings settings;
        settings.tablet = tablet;
        settings.densityScale = density;
        java = std::make_unique<JavaSide>(settings);
        JniHelper::setJavaVM(java->javaVM());
        java->start();
        JavaClass& ads = java->vm().defineClass(AndroidAdManager::kClassName);
        for (const char* name : {"requestAds", "removeAds", "requestInterstitialAds"})
            ads.addMethod(name, "()V", [](JavaCall&) { return JavaCall::none(); });
        // An overload of the method defined above. JNI tells the two apart by signature, so both
        // "()V" and "(I)V" have to exist.
        ads.addMethod("requestInterstitialAds", "(I)V", [](JavaCall&) { return JavaCall::none(); });
        ads.addMethod("setAdsVisibility", "(Z)V", [](JavaCall&) { return JavaCall::none(); });
        // A global reference, because the object is passed again in later callbacks, long after
        // this function has returned.
        object = java->vm().newGlobalObject(ads);
        fromJava([this](JNIEnv* env) { java->vm().callNative(env, std::string(kNative) + "nativeInit", object); });
        // Leaves the log empty, so a test sees just the calls it causes itself.
        java->callLog().clear();
    }
    // Schedules the work without delay and advances Java to the current game time, so the work has
    // run by the time this returns.
    void fromJava(std::function<void(JNIEnv*)> work) {
        java->schedule(0, std::move(work));
        java->advance(java->gameTime());
    }
    std::vector<std::string> javaCalls() const { return java->callLog().texts(); }

    test::Harness h;
    std::unique_ptr<JavaSide> java;
    jobject object = nullptr;
};

// One row per way of calling. The same rows serve the test without a Java object, which uses
// operation, and the test with one, which uses javaCalls.
struct Request {
    const char* operation;  // as in the failure line
    std::function<void()> call;
    std::vector<std::string> javaCalls;  // after the class name
};

std::vector<Request> requests() {
    return {
        {"requestAds", [] { QkAds::requestAds(); }, {"requestAds()V"}},
        {"removeAds", [] { QkAds::removeAds(); }, {"removeAds()V"}},
        {"requestInterstitialAds", [] { QkAds::requestInterstitialAds(); }, {"requestInterstitialAds()V"}},
        {"requestInterstitialAds", [] { QkAds::requestInterstitialAds(QkAds::kInterstitialNormal); },
         {"requestInterstitialAds(I)V 0"}},
        {"requestInterstitialAds", [] { QkAds::requestInterstitialAds(QkAds::kInterstitialCrosspromo); },
         {"requestInterstitialAds(I)V 1"}},
        {"setAdsVisibility", [] { QkAds::setAdsVisibility(true); }, {"setAdsVisibility(Z)V true"}},
        {"setAdsVisibility", [] { QkAds::setAdsVisibility(false); }, {"setAdsVisibility(Z)V false"}},
    };
}

}  // namespace

TEST_F(QkAdsTest, WithoutTheJavaObjectEachRequestLogsItsFailure) {
    for (const Request& r : requests()) {
        // Three rows share the name requestInterstitialAds, so without clearing, an earlier row's
        // line could satisfy a later one.
        h.log().clear();
        r.call();
        EXPECT_TRUE(h.log().containsTagged("from jni", LogPriority::Error,
                                           std::string("AndroidAdManager::") + r.operation + "() failed!"))
            << r.operation;
    }
    // The last row of the table set the flag to false, so true can only come from this call.
    QkAds::setAdsVisibility(true);
    EXPECT_TRUE(QkAds::bannerAdVisibility);  // kept even when the Java side cannot hear it
}

TEST_F(QkAdsTest, EachRequestCallsItsJavaMethodAndOtherInterstitialTypesSendNothing) {
    startJava();
    const std::string prefix = std::string(AndroidAdManager::kClassName) + ".";
    for (const Request& r : requests()) {
        java->callLog().clear();
        r.call();
        std::vector<std::string> expected;
        for (const std::string& c : r.javaCalls) expected.push_back(prefix + c);
        // Compares the whole list, so an extra call fails as well as a missing one.
        EXPECT_EQ(javaCalls(), expected) << r.javaCalls[0];
    }
    java->callLog().clear();
    // The known types travel as 0 and 1; these values lie just outside on either side.
    for (int type : {2, -1}) QkAds::requestInterstitialAds(static_cast<QkAds::InterstitialType>(type));
    EXPECT_TRUE(javaCalls().empty());

    // Destroyed: the new bridge has no Java object until the Java side hands one over again.
    QkAds::destroy();
    h.log().clear();
    QkAds::removeAds();
    EXPECT_TRUE(h.log().contains("AndroidAdManager::removeAds() failed!"));
}

// Dividing the density out gives the base sizes: 600 / 2 = 300 by 50 on a phone, 900 / 1.5 = 600
// by 90 on a tablet.
TEST_F(QkAdsTest, BannerSizeIsTheDeviceSizeTimesTheDensity) {
    struct Case {
        bool tablet;
        float density;
        float width, height;
    } cases[] = {{false, 2.0f, 600, 100}, {true, 1.5f, 900, 135}};
    startJava();
    for (const Case& c : cases) {
        // Changed while Java is running, so the size has to be worked out anew on each call.
        java->systemFunction().setTablet(c.tablet);
        java->systemFunction().setDensityScale(c.density);
        float size[2] = {0, 0};
        QkAds::getBannerSize(size);
        EXPECT_FLOAT_EQ(size[0], c.width);
        EXPECT_FLOAT_EQ(size[1], c.height);
    }
    QkAds::getBannerSize(nullptr);  // nothing to write into
}

TEST_F(QkAdsTest, ReportsReachTheDelegateOnTheEngineThread) {
    startJava();
    Recorder recorder;
    // The recorder lives on this stack frame, so the delegate is cleared below before it goes out
    // of scope.
    QkAds::setAdsDelegate(&recorder);
    fromJava([this](JNIEnv* env) {
        SimJavaVM& vm = java->vm();
        const std::string n = kNative;
        vm.callNative(env, n + "nativeOnBannerLoaded", object);
        vm.callNative(env, n + "nativeOnBannerFailed", object, vm.newString(env, "no fill"));
        vm.callNative(env, n + "nativeOnInterstitialLoaded", object);
        vm.callNative(env, n + "nativeOnInterstitialFailed", object, vm.newString(env, "timeout"));
        vm.callNative(env, n + "nativeOnInterstitialShown", object);
        vm.callNative(env, n + "nativeOnInterstitialDismissed", object);
    });
    EXPECT_TRUE(recorder.events.empty());  // handed over, not handled on the Java thread
    // One step delivers all six reports, in the order Java made them.
    h.step();
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"banner loaded", "banner failed no fill", "interstitial loaded",
                                        "interstitial failed timeout", "interstitial shown",
                                        "interstitial dismissed"}));
    for (std::thread::id id : recorder.threads) EXPECT_EQ(id, std::this_thread::get_id());

    // A report that arrives after the delegate has gone reaches nobody.
    QkAds::setAdsDelegate(nullptr);
    fromJava([this](JNIEnv* env) { java->vm().callNative(env, std::string(kNative) + "nativeOnBannerLoaded", object); });
    h.step();
    EXPECT_EQ(recorder.events.size(), 6u);
}
