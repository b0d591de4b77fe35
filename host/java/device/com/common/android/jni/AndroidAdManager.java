package com.common.android.jni;

import frothy.device.AdModel;
import frothy.device.Device;

/**
 * The older ads object: a banner and interstitial ads, answered as the banner and the
 * interstitial kinds are answered. A filled interstitial is shown and dismissed at once.
 */
public class AndroidAdManager {
    private static final String CLASS = "com/common/android/jni/AndroidAdManager";
    private static final String NATIVE = "Java_com_common_android_jni_AndroidAdManager_";

    public native void nativeInit();
    public native void nativeDestroy();
    private native void nativeOnBannerLoaded();
    private native void nativeOnBannerFailed(String error);
    private native void nativeOnInterstitialLoaded();
    private native void nativeOnInterstitialFailed(String error);
    private native void nativeOnInterstitialShown();
    private native void nativeOnInterstitialDismissed();

    public void requestAds() {
        Device.called(CLASS, "requestAds", "()V");
        AdModel banner = Device.ad("banner");
        boolean fills = banner.fills();
        String error = banner.failureText();
        Device.schedule(0, () -> {
            if (fills) {
                Device.nativeCalled(NATIVE + "nativeOnBannerLoaded", "()V");
                nativeOnBannerLoaded();
            } else {
                Device.nativeCalled(NATIVE + "nativeOnBannerFailed", "(Ljava/lang/String;)V", error);
                nativeOnBannerFailed(error);
            }
        });
    }

    public void removeAds() {
        Device.called(CLASS, "removeAds", "()V");
    }

    public void requestInterstitialAds() {
        Device.called(CLASS, "requestInterstitialAds", "()V");
        interstitial();
    }

    public void requestInterstitialAds(int type) {
        Device.called(CLASS, "requestInterstitialAds", "(I)V", type);
        interstitial();
    }

    public void setAdsVisibility(boolean visible) {
        Device.called(CLASS, "setAdsVisibility", "(Z)V", visible);
    }

    private void interstitial() {
        AdModel ad = Device.ad("interstitial");
        boolean fills = ad.fills();
        String error = ad.failureText();
        Device.schedule(0, () -> {
            if (!fills) {
                Device.nativeCalled(NATIVE + "nativeOnInterstitialFailed", "(Ljava/lang/String;)V", error);
                nativeOnInterstitialFailed(error);
                return;
            }
            Device.nativeCalled(NATIVE + "nativeOnInterstitialLoaded", "()V");
            nativeOnInterstitialLoaded();
            Device.nativeCalled(NATIVE + "nativeOnInterstitialShown", "()V");
            nativeOnInterstitialShown();
            Device.nativeCalled(NATIVE + "nativeOnInterstitialDismissed", "()V");
            nativeOnInterstitialDismissed();
        });
    }
}
