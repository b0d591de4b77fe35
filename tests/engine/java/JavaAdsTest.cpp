/*
 * Drives the simulated Java ad bridges through real JNI calls and records what they report back
 * through native functions. A test scripts an answer, calls a bridge method such as "preload" or
 * "show", and moves the Java side's clock; the resulting events then arrive in the natives defined
 * here, which add a text to a shared list. Nothing is delivered until the clock is advanced, so
 * the order is call, advance, then takeEvents(). The last test checks the parsing of scripted
 * answers without any Java side.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "base/Log.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"

using namespace engine;

namespace {

// Guards g_events; record() and takeEvents() both lock it.
std::mutex g_mutex;
std::vector<std::string> g_events;

void record(std::string event) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_events.push_back(std::move(event));
}

// Hands out the events and leaves the list empty, so a check sees just what arrived since the
// previous one.
std::vector<std::string> takeEvents() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return std::exchange(g_events, {});
}

// Copies the characters before giving them back to the VM, since the pointer must not be used
// after ReleaseStringUTFChars.
std::string text(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

// Found by symbol, as the game's own natives are.
extern "C" {
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jobject) {
    record("Loaded");
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv* env, jobject,
                                                                                                    jstring error) {
    record("Failed " + text(env, error));
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*, jobject) {
    record("Expanded");
}
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*, jobject) {
    record("Collapsed");
}
// The extra word keeps this event apart from the interstitial's "Loaded" in the shared list.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsLoaded(JNIEnv*, jobject) {
    record("Native Loaded");
}
// There is deliberately no native for the Crosspromo kind in this list: a test below expects its
// failure event to find none.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(JNIEnv* env, jobject, jstring item,
                                                                                      jint amount, jboolean success) {
    record("Rewarded " + text(env, item) + " " + std::to_string(amount) + (success ? " ok" : " not ok"));
}
}

namespace {

class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        // The list is global and outlives a test, so anything an earlier test left behind is
        // dropped here.
        takeEvents();
        // The VM has to be set before getEnv(), which gets its environment from it.
        JniHelper::setJavaVM(java.javaVM());
        env = JniHelper::getEnv();
    }

    // Calls a method of a kind's bridge object as the game's ads manager does.
    jboolean call(JavaAdKind kind, const char* method, const char* signature, bool arg = false) {
        jobject object = java.ads(kind).object();
        JniMethodInfo info;
        EXPECT_TRUE(JniHelper::getMethodInfo(info, object, method, signature)) << method;
        // EXPECT_TRUE records a failure but lets the function go on, so a method that was not
        // found must stop here before its null id is used.
        if (!info.methodID) return JNI_FALSE;
        jboolean result = JNI_FALSE;
        // The character at index 2 tells the forms apart. "()Z" has 'Z' there and returns a
        // boolean; "()V" has 'V' and "(Z)V" has ')', and both return nothing.
        if (signature[2] == 'Z')
            result = info.env->CallBooleanMethod(object, info.methodID);
        else
            info.env->CallVoidMethod(object, info.methodID, arg);
        info.env->DeleteLocalRef(info.classID);
        return result;
    }

    // A new Java side for each test, so scripts, loaded ads and the clock do not carry over.
    JavaSide java;
    JNIEnv* env = nullptr;
};

}  // namespace

TEST_F(Ads, PreloadAnswersAsScripted) {
    struct Case {
        JavaAdAnswer answer;
        std::vector<std::string> events;
        bool loaded;
    } cases[] = {
        {JavaAdAnswer::noFill(), {"Failed no fill"}, false},
        {JavaAdAnswer::fill(), {"Loaded"}, true},
        {JavaAdAnswer::fail("network down"), {"Failed network down"}, false},
        {JavaAdAnswer::open(3), {"Loaded"}, true},
    };
    for (const Case& c : cases) {
        // Each case has its own Java side, so a loaded ad from one case cannot affect the next.
        // JniHelper has to be pointed at its VM, because SetUp chose the fixture's.
        JavaSide side;
        JniHelper::setJavaVM(side.javaVM());
        JavaAds& ad = side.ads(JavaAdKind::Interstitial);
        ad.setAnswer(c.answer);
        JniMethodInfo info;
        ASSERT_TRUE(JniHelper::getMethodInfo(info, ad.object(), "preload", "()V"));
        info.env->CallVoidMethod(ad.object(), info.methodID);
        info.env->CallVoidMethod(ad.object(), info.methodID);  // a second request while loading adds nothing
        // Both requests are in, but no answer comes during the call itself. Advancing to time 0 is
        // enough to deliver it, and it comes once.
        EXPECT_TRUE(takeEvents().empty());
        side.advance(0);
        EXPECT_EQ(takeEvents(), c.events);
        EXPECT_EQ(ad.isLoaded(), c.loaded);
    }
}

TEST_F(Ads, FullScreenAdOpensForItsGameTime) {
    JavaAds& ad = java.ads(JavaAdKind::Interstitial);
    ad.setAnswer(JavaAdAnswer::open(2.5));
    // Not loaded yet: the show is refused and starts a load.
    EXPECT_FALSE(call(JavaAdKind::Interstitial, "show", "()Z"));
    // The argument is a point in time and not a step: the calls go to 10, 10 again, 12.4 and 12.5.
    // The refused show above has started the load that is answered here.
    java.advance(10);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"Loaded"});

    EXPECT_TRUE(call(JavaAdKind::Interstitial, "show", "()Z"));
    EXPECT_FALSE(call(JavaAdKind::Interstitial, "show", "()Z"));  // already open
    java.advance(10);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"Expanded"});
    EXPECT_TRUE(ad.isOpen());
    // The ad opened at 10 for 2.5 seconds and so closes at 12.5. At 12.4 it must still be open.
    java.advance(12.4);
    EXPECT_TRUE(takeEvents().empty());
    java.advance(12.5);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"Collapsed"});
    EXPECT_FALSE(ad.isOpen());
    EXPECT_FALSE(ad.isLoaded());  // shown once; the next show loads again

    // An ad that fills without a time opens and closes in one delivery.
    ad.setAnswer(JavaAdAnswer::fill());
    call(JavaAdKind::Interstitial, "preload", "()V");
    java.advance(13);
    EXPECT_TRUE(call(JavaAdKind::Interstitial, "show", "()Z"));
    java.advance(13);
    // "Loaded" from the preload has not been taken yet, so it heads the list, followed by the
    // opening and closing from the second advance to 13.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"Loaded", "Expanded", "Collapsed"}));
}

TEST_F(Ads, BannerLikeAdsShowHideAndRemove) {
    JavaAds& ad = java.ads(JavaAdKind::Native);
    ad.setAnswer(JavaAdAnswer::fill());
    // Without this a loaded ad could appear by itself; the test needs it off screen until "show"
    // is called.
    call(JavaAdKind::Native, "setAutoShow", "(Z)V", false);
    call(JavaAdKind::Native, "preload", "()V");
    java.advance(0);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"Native Loaded"});
    EXPECT_FALSE(ad.isOnScreen());
    call(JavaAdKind::Native, "show", "()V");
    EXPECT_TRUE(ad.isOnScreen());
    call(JavaAdKind::Native, "setVisible", "(Z)V", false);
    EXPECT_FALSE(ad.isOnScreen());
    // Made visible again first, so that being off screen afterwards is the result of "remove" and
    // not of the earlier hiding.
    call(JavaAdKind::Native, "setVisible", "(Z)V", true);
    call(JavaAdKind::Native, "remove", "()V");
    EXPECT_FALSE(ad.isOnScreen());

    // Full-screen kinds have no visibility or removal.
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getMethodInfo(info, java.ads(JavaAdKind::Rewarded).object(), "remove", "()V"));
    // The signature is part of the lookup. The form of "show" that returns a boolean, used above
    // for the interstitial, does not exist on a banner.
    EXPECT_FALSE(JniHelper::getMethodInfo(info, java.ads(JavaAdKind::Banner).object(), "show", "()Z"));
}

TEST_F(Ads, RewardAndUnlinkedEventsReachTheirNatives) {
    // Has to exist before the clock is advanced, since the message checked below is logged during
    // delivery.
    LogCapture capture;
    java.ads(JavaAdKind::Rewarded).reward("coins", 5, true);
    java.ads(JavaAdKind::Crosspromo).setAnswer(JavaAdAnswer::fail("timeout"));
    call(JavaAdKind::Crosspromo, "preload", "()V");
    java.advance(0);
    // The reward arrives without a load or a show. The Crosspromo failure adds nothing to the list
    // and leaves a log message instead.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"Rewarded coins 5 ok"});
    EXPECT_TRUE(capture.contains(
        "Java side: the program has no native Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed"));
    // The call log also keeps the native call itself as text: symbol, signature, then the
    // arguments, with strings in quotes.
    auto texts = java.callLog().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "native Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(Ljava/lang/String;IZ)V "
                        "\"coins\", 5, true"),
              texts.end());
}

TEST(AdScript, ParsesAnswersAndKinds) {
    struct Case {
        const char* text;
        bool valid;
        JavaAdAnswer::Result result;
        std::string error;
        double seconds;
    } cases[] = {
        {"no fill", true, JavaAdAnswer::Result::NoFill, "", 0},
        {"fill", true, JavaAdAnswer::Result::Fill, "", 0},
        {"fail server said no", true, JavaAdAnswer::Result::Fail, "server said no", 0},
        {" open 4.9 ", true, JavaAdAnswer::Result::Fill, "", 4.9},
        {"open", false, {}, "", 0},
        {"open soon", false, {}, "", 0},
        {"open -1", false, {}, "", 0},
        {"filled", false, {}, "", 0},
    };
    for (const Case& c : cases) {
        auto answer = JavaAdAnswer::parse(c.text);
        ASSERT_EQ(answer.has_value(), c.valid) << c.text;
        // Rejected texts have no answer to look into; the remaining fields of those rows are
        // fillers.
        if (!answer) continue;
        EXPECT_EQ(answer->result, c.result) << c.text;
        EXPECT_EQ(answer->error, c.error);
        EXPECT_DOUBLE_EQ(answer->openSeconds, c.seconds);
    }
    EXPECT_EQ(JavaAds::kindNamed("native"), JavaAdKind::Native);
    EXPECT_FALSE(JavaAds::kindNamed("popup"));
    // The symbol cannot be built from the kind's name alone: for "native" the class part is
    // NativeBannerAdsJni, while the method part uses NativeAds.
    EXPECT_EQ(JavaAds::nativeName(JavaAdKind::Native, "Clicked"),
              "Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsClicked");
}
