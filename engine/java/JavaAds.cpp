/*
 * Simulates the Java half of each ad kind as a small state machine behind one mutex. The
 * constructor registers the bridge methods the game calls; they change flags and, where an ad is
 * needed, go through load, which takes the configured answer and settles it in a scheduled step.
 * Results travel back as native calls named from the kind table, made with the mutex released so
 * that the game may call straight back in. Full-screen kinds spend a loaded ad on each show, while
 * banner-like kinds keep theirs.
 */
#include "java/JavaAds.h"

#include <cstdlib>

#include "base/Log.h"
#include "java/JavaCall.h"
#include "java/JavaSide.h"

namespace engine {
namespace {

struct KindInfo {
    const char* className;
    const char* javaName;
    const char* eventKind;
    const char* scriptName;
    bool fullScreen;
};

// Rows follow the order of JavaAdKind, because info indexes by the enum value and kindNamed turns
// a row number back into a kind.
constexpr KindInfo kKinds[kJavaAdKindCount] = {
    {"com/common/android/ads/jni/BannerAdsJni", "BannerAdsJni", "Banner", "banner", false},
    {"com/common/android/ads/jni/RectAdsJni", "RectAdsJni", "Rect", "rect", false},
    {"com/common/android/ads/jni/InterstitialAdsJni", "InterstitialAdsJni", "Interstitial", "interstitial", true},
    {"com/common/android/ads/jni/CrosspromoAdsJni", "CrosspromoAdsJni", "Crosspromo", "crosspromo", true},
    {"com/common/android/ads/jni/RewardedAdsJni", "RewardedAdsJni", "Rewarded", "rewarded", true},
    {"com/common/android/ads/jni/NativeBannerAdsJni", "NativeBannerAdsJni", "NativeAds", "native", false},
};

const KindInfo& info(JavaAdKind kind) { return kKinds[static_cast<int>(kind)]; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// Outer spaces go first, so "fail " shrinks to "fail" and matches nothing, while "fail timeout"
// gives the error "timeout".
std::optional<JavaAdAnswer> JavaAdAnswer::parse(std::string_view text) {
    text = trim(text);
    if (text == "no fill") return noFill();
    if (text == "fill") return fill();
    if (text.substr(0, 5) == "fail ") return fail(std::string(trim(text.substr(5))));
    if (text.substr(0, 5) == "open ") {
        std::string number(trim(text.substr(5)));
        char* end = nullptr;
        double seconds = std::strtod(number.c_str(), &end);
        // The whole rest must be a number of at least 0: "open 2.5" gives 2.5 seconds, while "open
        // 2.5s" stops at the s and yields nothing.
        if (!number.empty() && end && *end == '\0' && seconds >= 0) return open(seconds);
    }
    return std::nullopt;
}

const char* JavaAds::className(JavaAdKind kind) { return info(kind).className; }
const char* JavaAds::eventKind(JavaAdKind kind) { return info(kind).eventKind; }
bool JavaAds::isFullScreen(JavaAdKind kind) { return info(kind).fullScreen; }

std::optional<JavaAdKind> JavaAds::kindNamed(std::string_view name) {
    for (int i = 0; i < kJavaAdKindCount; ++i)
        if (name == kKinds[i].scriptName) return static_cast<JavaAdKind>(i);
    return std::nullopt;
}

// The reward event skips the kind prefix: for the rewarded kind "Loaded" ends in
// nativeOnRewardedLoaded, but "Rewarded" ends in nativeOnRewarded instead of doubling the word.
std::string JavaAds::nativeName(JavaAdKind kind, const std::string& event) {
    std::string prefix = std::string("Java_com_common_android_ads_jni_") + info(kind).javaName + "_nativeOn";
    return event == "Rewarded" ? prefix + event : prefix + info(kind).eventKind + event;
}

// The registered methods capture this, so the object has to outlive any call to them. The kind
// decides the signature of show: ()Z for full-screen, ()V otherwise.
JavaAds::JavaAds(JavaSide& side, JavaAdKind kind)
    : _side(side), _kind(kind), _class(side.vm().defineClass(className(kind))),
      _object(side.vm().newGlobalObject(_class)) {
    _class.addMethod("preload", "()V", [this](JavaCall&) {
        load();
        return JavaCall::none();
    });
    _class.addMethod("setAutoShow", "(Z)V", [this](JavaCall& call) {
        std::lock_guard<std::mutex> lock(_mutex);
        _autoShow = call.boolArg(0);
        return JavaCall::none();
    });
    if (isFullScreen(kind)) {
        _class.addMethod("show", "()Z", [this](JavaCall&) {
            bool opened = false;
            bool needsLoad = false;
            double seconds = 0;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                // Showing uses up the loaded ad, so the next show needs a fresh load. While an ad
                // is open, a second show returns false and requests nothing.
                if (!_open && _loaded) {
                    _loaded = false;
                    _open = opened = true;
                    seconds = _answer.openSeconds;
                } else {
                    needsLoad = !_open;
                }
            }
            // load takes the same mutex, which is not recursive, so it is called after the lock's
            // scope has ended.
            if (needsLoad) load();
            if (opened) {
                deliver(0, "Expanded");
                deliver(seconds, "Collapsed");
            }
            return JavaCall::boolean(opened);
        });
    } else {
        _class.addMethod("show", "()V", [this](JavaCall&) {
            bool load = false;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _wanted = true;
                load = !_loaded;
            }
            if (load) this->load();
            return JavaCall::none();
        });
        _class.addMethod("setVisible", "(Z)V", [this](JavaCall& call) {
            std::lock_guard<std::mutex> lock(_mutex);
            _visible = call.boolArg(0);
            return JavaCall::none();
        });
        _class.addMethod("remove", "()V", [this](JavaCall&) {
            std::lock_guard<std::mutex> lock(_mutex);
            // Only the wish to show is cleared; a loaded ad stays loaded, and a later show brings
            // it back without a new request.
            _wanted = false;
            return JavaCall::none();
        });
    }
}

void JavaAds::load() {
    JavaAdAnswer answer;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // One request at a time: with an ad loaded or a load pending this does nothing, and no
        // second Loaded or Failed follows.
        if (_loaded || _loading) return;
        _loading = true;
        // Copied at request time, so a setAnswer made before the scheduled step runs does not
        // change this load.
        answer = _answer;
    }
    _side.schedule(0, [this, answer](JNIEnv* env) {
        bool filled = answer.result == JavaAdAnswer::Result::Fill;
        {
            // The flags are settled before the native call, so a game that shows the ad from its
            // Loaded callback finds it ready.
            std::lock_guard<std::mutex> lock(_mutex);
            _loading = false;
            _loaded = filled;
            if (filled && _autoShow && !isFullScreen(_kind)) _wanted = true;
        }
        SimJavaVM& vm = _side.vm();
        jobject self = vm.newLocalRef(env, _object);
        if (filled)
            vm.callNative(env, nativeName(_kind, "Loaded"), self);
        else
            vm.callNative(env, nativeName(_kind, "Failed"), self,
                          vm.newString(env, answer.result == JavaAdAnswer::Result::Fail ? answer.error : "no fill"));
    });
}

void JavaAds::deliver(double delay, const std::string& event) {
    _side.schedule(delay, [this, event](JNIEnv* env) {
        // The open flag drops just before the game hears of the collapse, so a show made from that
        // callback is not refused as already open.
        if (event == "Collapsed") {
            std::lock_guard<std::mutex> lock(_mutex);
            _open = false;
        }
        SimJavaVM& vm = _side.vm();
        vm.callNative(env, nativeName(_kind, event), vm.newLocalRef(env, _object));
    });
}

void JavaAds::setAnswer(JavaAdAnswer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _answer = std::move(answer);
}

JavaAdAnswer JavaAds::answer() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _answer;
}

bool JavaAds::isLoaded() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _loaded;
}

bool JavaAds::isLoading() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _loading;
}

bool JavaAds::isOpen() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _open;
}

bool JavaAds::isOnScreen() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return !isFullScreen(_kind) && _wanted && _loaded && _visible;
}

bool JavaAds::autoShows() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _autoShow;
}

void JavaAds::click() {
    deliver(0, "Clicked");
    if (isFullScreen(_kind)) return;
    // A tapped banner-like ad opens its page over the game, and closes it after the open time.
    double seconds = answer().openSeconds;
    deliver(0, "Expanded");
    deliver(seconds, "Collapsed");
}

// Works whether or not an ad is open and leaves the state flags alone; for other kinds it only
// logs.
void JavaAds::reward(const std::string& item, int amount, bool success) {
    if (_kind != JavaAdKind::Rewarded) {
        log("Java side: only the rewarded ad grants rewards");
        return;
    }
    _side.schedule(0, [this, item, amount, success](JNIEnv* env) {
        SimJavaVM& vm = _side.vm();
        jobject self = vm.newLocalRef(env, _object);
        vm.callNative(env, nativeName(_kind, "Rewarded"), self, vm.newString(env, item), static_cast<jint>(amount),
                      static_cast<jboolean>(success ? JNI_TRUE : JNI_FALSE));
    });
}

// The name is built here because nativeInit lacks the nativeOn part that nativeName adds.
void JavaAds::handOver() {
    _side.schedule(0, [this](JNIEnv* env) {
        SimJavaVM& vm = _side.vm();
        vm.callNative(env, std::string("Java_com_common_android_ads_jni_") + info(_kind).javaName + "_nativeInit",
                      vm.newLocalRef(env, _object));
    });
}

}  // namespace engine
