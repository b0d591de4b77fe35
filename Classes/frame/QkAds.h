#pragma once

#include "frame/QkAdsDelegate.h"

// An older front to the ads: each operation goes straight to AndroidAdManager. It keeps no
// state of its own but the banner visibility last asked for.
class QkAds {
public:
    enum InterstitialType {
        kInterstitialNormal = 0,
        kInterstitialCrosspromo = 1,
    };

    static bool bannerAdVisibility;

    // Asks the Java side for the banner.
    static void requestAds();
    static void removeAds();
    static void requestInterstitialAds();
    // Only types 0 and 1 are sent; any other does nothing.
    static void requestInterstitialAds(InterstitialType type);
    static void setAdsDelegate(QkAdsDelegate* delegate);
    static void setAdsVisibility(bool visible);
    // Writes the banner's width and height in pixels into size[0] and size[1]: 600 × 90 on a
    // tablet, else 300 × 50, times the screen density. Nothing for a null array.
    static void getBannerSize(float* size);
    // Deletes the ads bridge.
    static void destroy();
};
