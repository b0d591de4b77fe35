/*
 * Passes ad requests to the Java objects and ad events to the game's hooks. A request gets the
 * kind's bridge object from AdsJni, begins a call by method name and signature, invokes it and
 * ends it; a call that cannot begin is logged. Events come in through the handle methods, which
 * bring the full-screen count up to date before running the hook. Wishes for the banner and
 * rectangle are kept apart from their momentary visibility.
 */
#include "frame/AdsManager.h"

#include <utility>

#include "base/Log.h"
#include "bridge/AdsJni.h"

using namespace engine;

namespace {

constexpr ADS_TYPE kAllKinds[] = {kTypeBannerAds,     kTypeRectAds,     kTypeInterstitialAds,
                                  kTypeCrosspromoAds, kTypeRewardedAds, kTypeNativeAds};

// The range test relies on the enum values being consecutive: 0xAA0 to 0xAA5 pass, 0xAA6 does not.
// A kind added after the last one needs both this test and kAllKinds changed.
bool isKind(ADS_TYPE kind) { return kind >= kTypeBannerAds && kind <= kTypeNativeAds; }

// Banner, rectangle and native ads sit on the screen and can be removed or hidden.
bool isPlacedKind(ADS_TYPE kind) {
    return kind == kTypeBannerAds || kind == kTypeRectAds || kind == kTypeNativeAds;
}

void failed(ADS_TYPE kind, const char* method) {
    logPrint(LogPriority::Error, "from jni", "%s::%s() failed!", AdsJni::className(kind), method);
}

void callVoid(ADS_TYPE kind, const char* method) {
    JavaBridgeObject::Call call = AdsJni::object(kind).begin(method, "()V");
    if (!call) return failed(kind, method);
    call.env->CallVoidMethod(call.object, call.methodID);
    call.end();
}

void callWithFlag(ADS_TYPE kind, const char* method, bool flag) {
    JavaBridgeObject::Call call = AdsJni::object(kind).begin(method, "(Z)V");
    if (!call) return failed(kind, method);
    call.env->CallVoidMethod(call.object, call.methodID, static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
    call.end();
}

bool callAnswer(ADS_TYPE kind, const char* method) {
    JavaBridgeObject::Call call = AdsJni::object(kind).begin(method, "()Z");
    if (!call) {
        failed(kind, method);
        return false;
    }
    jboolean answer = call.env->CallBooleanMethod(call.object, call.methodID);
    // The returned value means nothing while a Java exception is pending, so a throw counts as
    // false. The check comes before end(), which finishes the call.
    bool thrown = call.env->ExceptionCheck();
    call.end();
    return !thrown && answer != JNI_FALSE;
}

// A copy is called, so that a listener may clear or replace its hook from inside it.
template <class Hook, class... Args>
void notify(const Hook& hook, Args&&... args) {
    if (Hook copy = hook) copy(std::forward<Args>(args)...);
}

}  // namespace

AdsManager* AdsManager::getInstance() {
    static AdsManager* instance = new AdsManager();
    return instance;
}

bool AdsManager::isFullScreenKind(ADS_TYPE kind) {
    return kind == kTypeInterstitialAds || kind == kTypeCrosspromoAds || kind == kTypeRewardedAds;
}

void AdsManager::preloadAllAds() {
    for (ADS_TYPE kind : kAllKinds) {
        // Auto-show is switched off before the load starts, so an ad that loads quickly finds it
        // already off.
        if (kind == kTypeBannerAds || kind == kTypeRectAds) callWithFlag(kind, "setAutoShow", false);
        callVoid(kind, "preload");
    }
}

bool AdsManager::showAds(ADS_TYPE kind) {
    if (!isKind(kind)) return false;
    if (isFullScreenKind(kind)) return callAnswer(kind, "show");
    // The wish is noted before the call and whatever its outcome; a failed bridge call shows in
    // the log, not in the return value.
    if (kind == kTypeBannerAds) _bannerWanted = true;
    if (kind == kTypeRectAds) _rectWanted = true;
    callVoid(kind, "show");
    return true;
}

void AdsManager::removeAds(ADS_TYPE kind) {
    if (!isPlacedKind(kind)) return;
    if (kind == kTypeBannerAds) _bannerWanted = false;
    if (kind == kTypeRectAds) _rectWanted = false;
    callVoid(kind, "remove");
}

void AdsManager::setVisiable(ADS_TYPE kind, bool visible) {
    if (!isPlacedKind(kind)) return;
    // The wish flags stay as they are, so a banner hidden for a while still counts as wanted.
    callWithFlag(kind, "setVisible", visible);
}

bool AdsManager::isWantedVisible(ADS_TYPE kind) const {
    if (kind == kTypeBannerAds) return _bannerWanted;
    if (kind == kTypeRectAds) return _rectWanted;
    return false;
}

void AdsManager::handleLoaded(ADS_TYPE kind) {
    notify(adsLoaded, kind);
}

void AdsManager::handleLoadFailed(ADS_TYPE kind, const std::string& error) {
    notify(adsLoadFailed, kind, error);
}

void AdsManager::handleClicked(ADS_TYPE kind) {
    notify(adsClicked, kind);
}

void AdsManager::handleOpened(ADS_TYPE kind) {
    if (isFullScreenKind(kind)) ++_fullScreenOpen;
    notify(adsOpened, kind);
}

void AdsManager::handleClosed(ADS_TYPE kind) {
    // The count drops before the hook runs, so a listener to the last close already sees
    // isFullScreenShowing() false. A close with no counted open, for instance after reset, leaves
    // the count at 0.
    if (isFullScreenKind(kind) && _fullScreenOpen > 0) --_fullScreenOpen;
    notify(adsClosed, kind);
}

void AdsManager::handleRewarded(ADS_TYPE kind, const std::string& item, int amount, bool success) {
    notify(adsRewarded, kind, item, amount, success);
}

void AdsManager::reset() {
    _fullScreenOpen = 0;
    _bannerWanted = _rectWanted = false;
    adsLoaded = nullptr;
    adsLoadFailed = nullptr;
    adsClicked = nullptr;
    adsOpened = nullptr;
    adsClosed = nullptr;
    adsRewarded = nullptr;
}
