package com.common.android.ads.jni;

import frothy.device.AdModel;

/** The native ad service's bridge object, handed to the game through nativeInit. */
public class NativeBannerAdsJni {
    public final AdModel model = new AdModel("NativeBannerAdsJni", "NativeAds", "native", false,
            this::nativeInit, this::nativeOnNativeAdsLoaded,
            this::nativeOnNativeAdsFailed, this::nativeOnNativeAdsClicked, this::nativeOnNativeAdsExpanded,
            this::nativeOnNativeAdsCollapsed);

    private native void nativeInit();
    private native void nativeOnNativeAdsLoaded();
    private native void nativeOnNativeAdsFailed(String error);
    private native void nativeOnNativeAdsClicked();
    private native void nativeOnNativeAdsExpanded();
    private native void nativeOnNativeAdsCollapsed();

    public void preload() {
        model.preload();
    }

    public void setAutoShow(boolean on) {
        model.setAutoShow(on);
    }

    public void show() {
        model.showPlaced();
    }

    public void setVisible(boolean visible) {
        model.setVisible(visible);
    }

    public void remove() {
        model.remove();
    }
}
