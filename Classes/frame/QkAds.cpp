/*
 * Forwards calls to the AndroidAdManager instance and works out the banner size from the tablet
 * flag and density that QkSystemFunction reports.
 */
#include "frame/QkAds.h"

#include "frame/AndroidAdManager.h"
#include "frame/QkSystemFunction.h"

bool QkAds::bannerAdVisibility = false;

void QkAds::requestAds() { AndroidAdManager::getInstance()->requestAds(); }

void QkAds::removeAds() { AndroidAdManager::getInstance()->removeAds(); }

void QkAds::requestInterstitialAds() { AndroidAdManager::getInstance()->requestInterstitialAds(); }

void QkAds::requestInterstitialAds(InterstitialType type) {
    if (type == kInterstitialNormal)
        AndroidAdManager::getInstance()->requestInterstitialAds(0);
    else if (type == kInterstitialCrosspromo)
        AndroidAdManager::getInstance()->requestInterstitialAds(1);
}

void QkAds::setAdsDelegate(QkAdsDelegate* delegate) { AndroidAdManager::getInstance()->setAdDelegate(delegate); }

void QkAds::setAdsVisibility(bool visible) {
    // Records what was asked for, not whether a banner is really on show.
    bannerAdVisibility = visible;
    AndroidAdManager::getInstance()->setAdsVisibility(visible);
}

void QkAds::getBannerSize(float* size) {
    if (!size) return;
    bool tablet = QkSystemFunction::isTablet();
    float density = QkSystemFunction::densityScale();
    // At density 2 a tablet gives 1200 × 180 and any other device 600 × 100. If the Java side
    // cannot answer, the fallbacks (no tablet, density 1) give 300 × 50.
    size[0] = (tablet ? 600.0f : 300.0f) * density;
    size[1] = (tablet ? 90.0f : 50.0f) * density;
}

void QkAds::destroy() { AndroidAdManager::destroy(); }
