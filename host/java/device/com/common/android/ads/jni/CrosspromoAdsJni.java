package com.common.android.ads.jni;

import frothy.device.AdModel;

/** The crosspromo ad service's bridge object, handed to the game through nativeInit. */
public class CrosspromoAdsJni {
    public final AdModel model = new AdModel("CrosspromoAdsJni", "Crosspromo", "crosspromo", true,
            this::nativeInit, this::nativeOnCrosspromoLoaded,
            this::nativeOnCrosspromoFailed, this::nativeOnCrosspromoClicked, this::nativeOnCrosspromoExpanded,
            this::nativeOnCrosspromoCollapsed);

    private native void nativeInit();
    private native void nativeOnCrosspromoLoaded();
    private native void nativeOnCrosspromoFailed(String error);
    private native void nativeOnCrosspromoClicked();
    private native void nativeOnCrosspromoExpanded();
    private native void nativeOnCrosspromoCollapsed();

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
