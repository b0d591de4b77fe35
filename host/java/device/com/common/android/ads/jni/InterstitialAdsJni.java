package com.common.android.ads.jni;

import frothy.device.AdModel;

/** The interstitial ad service's bridge object, handed to the game through nativeInit. */
public class InterstitialAdsJni {
    public final AdModel model = new AdModel("InterstitialAdsJni", "Interstitial", "interstitial", true,
            this::nativeInit, this::nativeOnInterstitialLoaded,
            this::nativeOnInterstitialFailed, this::nativeOnInterstitialClicked, this::nativeOnInterstitialExpanded,
            this::nativeOnInterstitialCollapsed);

    private native void nativeInit();
    private native void nativeOnInterstitialLoaded();
    private native void nativeOnInterstitialFailed(String error);
    private native void nativeOnInterstitialClicked();
    private native void nativeOnInterstitialExpanded();
    private native void nativeOnInterstitialCollapsed();

    public void preload() {
        model.preload();
    }

    public void setAutoShow(boolean on) {
        model.setAutoShow(on);
    }

    public boolean show() {
        return model.showFullScreen();
    }
}
