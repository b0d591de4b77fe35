package com.common.android.ads.jni;

import frothy.device.AdModel;

/** The rect ad service's bridge object, handed to the game through nativeInit. */
public class RectAdsJni {
    public final AdModel model = new AdModel("RectAdsJni", "Rect", "rect", false,
            this::nativeInit, this::nativeOnRectLoaded,
            this::nativeOnRectFailed, this::nativeOnRectClicked, this::nativeOnRectExpanded,
            this::nativeOnRectCollapsed);

    private native void nativeInit();
    private native void nativeOnRectLoaded();
    private native void nativeOnRectFailed(String error);
    private native void nativeOnRectClicked();
    private native void nativeOnRectExpanded();
    private native void nativeOnRectCollapsed();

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
