#pragma once

#include <jni.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JavaClass;
class JavaSide;

// The six ad kinds of the Java side, in the order of the game's ad-type numbers.
enum class JavaAdKind { Banner, Rect, Interstitial, Crosspromo, Rewarded, Native };
inline constexpr int kJavaAdKindCount = 6;

// How the ad network answers a kind's requests.
struct JavaAdAnswer {
    enum class Result { NoFill, Fill, Fail };
    Result result = Result::NoFill;
    std::string error;       // the failure text of Fail
    double openSeconds = 0;  // how long a shown full-screen ad stays open, in game time

    static JavaAdAnswer noFill() { return {}; }
    static JavaAdAnswer fill() { return {Result::Fill, {}, 0}; }
    static JavaAdAnswer fail(std::string error) { return {Result::Fail, std::move(error), 0}; }
    static JavaAdAnswer open(double seconds) { return {Result::Fill, {}, seconds}; }
    // "no fill", "fill", "fail TEXT", "open S"; nothing for any other text.
    static std::optional<JavaAdAnswer> parse(std::string_view text);
};

// One ad kind's bridge object, handed to the game through the kind's nativeInit; reports
// Loaded, Failed, Clicked, Expanded, Collapsed (and Rewarded) through the kind's natives on
// the Java thread. A load fails with "no fill" unless the answer says otherwise; a banner-like
// ad that is not loaded loads when asked to show, and a full-screen one answers false and loads.
class JavaAds {
public:
    JavaAds(JavaSide& side, JavaAdKind kind);

    static const char* className(JavaAdKind kind);  // "com/common/android/ads/jni/BannerAdsJni"
    static const char* eventKind(JavaAdKind kind);  // "Banner", ..., "NativeAds"
    static bool isFullScreen(JavaAdKind kind);
    // "banner", "rect", "interstitial", "crosspromo", "rewarded", "native".
    static std::optional<JavaAdKind> kindNamed(std::string_view name);
    // "Java_com_common_android_ads_jni_<Class>_nativeOn<Kind><event>"; "Rewarded" alone for the reward.
    static std::string nativeName(JavaAdKind kind, const std::string& event);

    JavaAdKind kind() const { return _kind; }
    JavaClass& javaClass() { return _class; }
    jobject object() const { return _object; }

    void setAnswer(JavaAdAnswer answer);
    JavaAdAnswer answer() const;

    bool isLoaded() const;
    bool isLoading() const;
    bool isOpen() const;        // a full-screen ad between show and its collapse
    bool isOnScreen() const;    // a banner-like ad asked to show, loaded and visible
    bool autoShows() const;

    // The player taps the ad: Clicked; a banner-like ad then opens its page (Expanded) and
    // closes it (Collapsed) after the answer's open time.
    void click();
    // The rewarded ad grants its reward.
    void reward(const std::string& item, int amount, bool success);

    void handOver();

private:
    void load();
    void deliver(double delay, const std::string& event);

    JavaSide& _side;
    JavaAdKind _kind;
    JavaClass& _class;
    jobject _object;
    mutable std::mutex _mutex;
    JavaAdAnswer _answer;
    bool _loaded = false;
    bool _loading = false;
    bool _open = false;
    bool _wanted = false;
    bool _visible = true;
    bool _autoShow = false;
};

}  // namespace engine
