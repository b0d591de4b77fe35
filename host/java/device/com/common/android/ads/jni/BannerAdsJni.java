package com.common.android.ads.jni;

import frothy.device.AdModel;

/** The banner ad service's bridge object, handed to the game through nativeInit. */
public class BannerAdsJni {
    public final AdModel model = new AdModel("BannerAdsJni", "Banner", "banner", false,
            this::nativeInit, this::nativeOnBannerLoaded,
            this::nativeOnBannerFailed, this::nativeOnBannerClicked, this::nativeOnBannerExpanded,
            this::nativeOnBannerCollapsed);

    private native void nativeInit();
    private native void nativeOnBannerLoaded();
    private native void nativeOnBannerFailed(String error);
    private native void nativeOnBannerClicked();
    private native void nativeOnBannerExpanded();
    private native void nativeOnBannerCollapsed();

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
