#pragma once

#include <functional>
#include <string>

// The ad kinds. Interstitial, cross-promotion and rewarded ads cover the whole screen.
enum ADS_TYPE {
    kTypeBannerAds = 0xAA0,
    kTypeRectAds = 0xAA1,
    kTypeInterstitialAds = 0xAA2,
    kTypeCrosspromoAds = 0xAA3,
    kTypeRewardedAds = 0xAA4,
    kTypeNativeAds = 0xAA5,
};

// The game's side of the six ad services of the Java side. Requests go to the kinds' bridge
// objects; the services' events reach the manager on the engine thread (the bridge hands them
// over), where it counts the open full-screen ads and passes each event to its hook.
class AdsManager {
public:
    static AdsManager* getInstance();

    static bool isFullScreenKind(ADS_TYPE kind);

    // Every kind starts loading; the banner and the rectangle do not show by themselves.
    void preloadAllAds();
    // Banner, rectangle and native show at once (true). A full-screen kind gives the Java
    // side's answer: true only when the ad could be shown now.
    bool showAds(ADS_TYPE kind);
    // Takes a banner, rectangle or native ad off the screen; other kinds are ignored.
    void removeAds(ADS_TYPE kind);
    // Hides or shows a banner, rectangle or native ad; other kinds are ignored.
    void setVisiable(ADS_TYPE kind, bool visible);
    // True while at least one full-screen ad is open. It stays true until the close has been
    // handled on the engine thread, after the game has come back from the ad's own pause.
    bool isFullScreenShowing() const { return _fullScreenOpen > 0; }
    // Whether the banner or rectangle was last asked to show (and not removed since).
    bool isWantedVisible(ADS_TYPE kind) const;

    // One listener at a time sets these; each is given the ad kind.
    std::function<void(ADS_TYPE)> adsLoaded;
    std::function<void(ADS_TYPE, const std::string& error)> adsLoadFailed;
    std::function<void(ADS_TYPE)> adsClicked;
    std::function<void(ADS_TYPE)> adsOpened;
    std::function<void(ADS_TYPE)> adsClosed;
    std::function<void(ADS_TYPE, const std::string& item, int amount, bool success)> adsRewarded;

    // The services' events, on the engine thread.
    void handleLoaded(ADS_TYPE kind);
    void handleLoadFailed(ADS_TYPE kind, const std::string& error);
    void handleClicked(ADS_TYPE kind);
    void handleOpened(ADS_TYPE kind);
    void handleClosed(ADS_TYPE kind);
    void handleRewarded(ADS_TYPE kind, const std::string& item, int amount, bool success);

    // Forgets open ads, wishes and hooks, as at process start; for a process that starts the
    // game more than once (the host's runs, tests).
    void reset();

private:
    AdsManager() = default;

    int _fullScreenOpen = 0;
    bool _bannerWanted = false;
    bool _rectWanted = false;
};
