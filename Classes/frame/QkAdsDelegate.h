#pragma once

#include <string>

// Hears what the older ads object of the Java side reports; every report comes on the engine
// thread. Each hook does nothing unless overridden.
class QkAdsDelegate {
public:
    virtual ~QkAdsDelegate() = default;

    virtual void onBannerLoaded() {}
    virtual void onBannerFailed(const std::string& error) { (void)error; }
    virtual void onInterstitialLoaded() {}
    virtual void onInterstitialFailed(const std::string& error) { (void)error; }
    // A full-screen ad opened, then closed again.
    virtual void onInterstitialShown() {}
    virtual void onInterstitialDismissed() {}
};
