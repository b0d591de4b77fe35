#pragma once

#include "bridge/JavaBridgeObject.h"

class QkAdsDelegate;

// The game's side of the older ads object of the Java side (com.common.android.jni.AndroidAdManager),
// which offers a banner and interstitial ads. The Java side hands the object over through the
// class's nativeInit and reports through its nativeOn... natives; without the object every
// request logs "AndroidAdManager::<request>() failed!" under the tag "from jni" and does nothing.
class AndroidAdManager {
public:
    static constexpr const char* kClassName = "com/common/android/jni/AndroidAdManager";

    static AndroidAdManager* getInstance();
    // Deletes the one instance, letting go of the Java object and the delegate; the next
    // getInstance makes a new one, which has no Java object until the Java side hands one over.
    static void destroy();

    void requestAds();
    void removeAds();
    void requestInterstitialAds();
    void requestInterstitialAds(int type);
    void setAdsVisibility(bool visible);
    // Not held: the delegate outlives the manager's use of it or is replaced first.
    void setAdDelegate(QkAdsDelegate* delegate) { _delegate = delegate; }
    QkAdsDelegate* getAdDelegate() const { return _delegate; }

    JavaBridgeObject& object() { return _object; }

private:
    AndroidAdManager() = default;

    JavaBridgeObject _object;
    QkAdsDelegate* _delegate = nullptr;
};
