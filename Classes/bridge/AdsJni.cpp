/*
 * Receives the events of six Java ad classes and passes each on to AdsManager on the engine
 * thread. One macro writes six exported functions per ad class: nativeInit stores the Java object
 * in a per-kind slot, and the five events go through onEngineThread. The rewarded class has one
 * more event, written out by hand below the macro's uses. Java arguments are converted to plain
 * C++ values before an event is queued, because it runs later and on another thread.
 */
#include "bridge/AdsJni.h"

#include <functional>
#include <string>

#include "director/Director.h"
#include "director/Scheduler.h"

using namespace engine;

namespace {

// Sizes both the holder array and the name table, so a new kind needs this count, a class name and
// an ADS_JNI_KIND line together.
constexpr int kKindCount = 6;

// Zero-based slot of a kind: kTypeBannerAds gives 0. The result indexes both tables directly, so
// the kind must lie between kTypeBannerAds and kTypeBannerAds + 5.
int indexOf(ADS_TYPE kind) { return static_cast<int>(kind) - kTypeBannerAds; }

// Kept for the life of the process: a Java thread may still report while the process ends.
JavaBridgeObject* objects() {
    // Initialisation of a local static is thread-safe in C++, so whichever thread comes first
    // makes the array and the others wait for it.
    static JavaBridgeObject* held = new JavaBridgeObject[kKindCount];
    return held;
}

// The order must follow the ADS_TYPE values: the entry at index 4, "RewardedAdsJni", belongs to
// the kind with value kTypeBannerAds + 4.
constexpr const char* kClassNames[kKindCount] = {"BannerAdsJni",       "RectAdsJni",     "InterstitialAdsJni",
                                                 "CrosspromoAdsJni",   "RewardedAdsJni", "NativeBannerAdsJni"};

// The ad services report on their own threads; the manager and its listener change the
// engine's state, so every event is handed to the engine thread. The engine runs these also
// while its frame loop is stopped, which is how the close of a full-screen ad gets through.
void onEngineThread(std::function<void(AdsManager*)> event) {
    // getInstance() is called inside the queued function, so the manager is looked up on the
    // engine thread and not on the reporting Java thread.
    Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [event = std::move(event)] { event(AdsManager::getInstance()); });
}

}  // namespace

// The slot exists even before its nativeInit has run; begin() on it then gives an empty call.
JavaBridgeObject& AdsJni::object(ADS_TYPE kind) { return objects()[indexOf(kind)]; }

const char* AdsJni::className(ADS_TYPE kind) { return kClassNames[indexOf(kind)]; }

// Builds the name by which the Java VM looks a native up: (BannerAdsJni, BannerLoaded) gives
// ..._BannerAdsJni_nativeOnBannerLoaded. Renaming the Java package, class or method breaks that
// link.
#define ADS_JNI_NATIVE(Class, Event) Java_com_common_android_ads_jni_##Class##_nativeOn##Event

// nativeInit and the five events every kind reports.
#define ADS_JNI_KIND(Class, Kind, type)                                                                        \
    extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##Class##_nativeInit(JNIEnv* env,        \
                                                                                            jobject thiz) {    \
        AdsJni::object(type).hold(env, thiz);                                                                  \
    }                                                                                                          \
    extern "C" JNIEXPORT void JNICALL ADS_JNI_NATIVE(Class, Kind##Loaded)(JNIEnv*, jobject) {                  \
        onEngineThread([](AdsManager* ads) { ads->handleLoaded(type); });                                      \
    }                                                                                                          \
    extern "C" JNIEXPORT void JNICALL ADS_JNI_NATIVE(Class, Kind##Failed)(JNIEnv * env, jobject,               \
                                                                          jstring error) {                     \
        onEngineThread([text = JavaBridgeObject::text(env, error)](AdsManager* ads) {                          \
            ads->handleLoadFailed(type, text);                                                                 \
        });                                                                                                    \
    }                                                                                                          \
    extern "C" JNIEXPORT void JNICALL ADS_JNI_NATIVE(Class, Kind##Clicked)(JNIEnv*, jobject) {                 \
        onEngineThread([](AdsManager* ads) { ads->handleClicked(type); });                                     \
    }                                                                                                          \
    extern "C" JNIEXPORT void JNICALL ADS_JNI_NATIVE(Class, Kind##Expanded)(JNIEnv*, jobject) {                \
        onEngineThread([](AdsManager* ads) { ads->handleOpened(type); });                                      \
    }                                                                                                          \
    extern "C" JNIEXPORT void JNICALL ADS_JNI_NATIVE(Class, Kind##Collapsed)(JNIEnv*, jobject) {               \
        onEngineThread([](AdsManager* ads) { ads->handleClosed(type); });                                      \
    }

// The second argument is the prefix of the event names and need not match the class:
// NativeBannerAdsJni reports nativeOnNativeAdsLoaded. Expanded arrives as handleOpened, Collapsed
// as handleClosed.
ADS_JNI_KIND(BannerAdsJni, Banner, kTypeBannerAds)
ADS_JNI_KIND(RectAdsJni, Rect, kTypeRectAds)
ADS_JNI_KIND(InterstitialAdsJni, Interstitial, kTypeInterstitialAds)
ADS_JNI_KIND(CrosspromoAdsJni, Crosspromo, kTypeCrosspromoAds)
ADS_JNI_KIND(RewardedAdsJni, Rewarded, kTypeRewardedAds)
ADS_JNI_KIND(NativeBannerAdsJni, NativeAds, kTypeNativeAds)

extern "C" JNIEXPORT void JNICALL ADS_JNI_NATIVE(RewardedAdsJni, Rewarded)(JNIEnv* env, jobject, jstring item,
                                                                           jint amount, jboolean success) {
    // env and item are valid only during this native call, so the text is copied here, before
    // queueing. Any non-zero jboolean counts as success.
    onEngineThread([text = JavaBridgeObject::text(env, item), amount, ok = success != JNI_FALSE](AdsManager* ads) {
        ads->handleRewarded(kTypeRewardedAds, text, amount, ok);
    });
}
