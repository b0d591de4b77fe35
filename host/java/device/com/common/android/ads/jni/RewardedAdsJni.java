package com.common.android.ads.jni;

import frothy.device.AdModel;

/** The rewarded ad service's bridge object, handed to the game through nativeInit. */
public class RewardedAdsJni {
    public final AdModel model = new AdModel("RewardedAdsJni", "Rewarded", "rewarded", true,
            this::nativeInit, this::nativeOnRewardedLoaded,
            this::nativeOnRewardedFailed, this::nativeOnRewardedClicked, this::nativeOnRewardedExpanded,
            this::nativeOnRewardedCollapsed);

    private native void nativeInit();
    private native void nativeOnRewardedLoaded();
    private native void nativeOnRewardedFailed(String error);
    private native void nativeOnRewardedClicked();
    private native void nativeOnRewardedExpanded();
    private native void nativeOnRewardedCollapsed();

    public void preload() {
        model.preload();
    }

    public void setAutoShow(boolean on) {
        model.setAutoShow(on);
    }

    public boolean show() {
        return model.showFullScreen();
    }

    private native void nativeOnRewarded(String item, int amount, boolean success);

    /** The ad grants its reward, reported on the device's thread. */
    public void grant(String item, int amount, boolean success) {
        frothy.device.Device.schedule(0, () -> {
            frothy.device.Device.nativeCalled("Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded",
                    "(Ljava/lang/String;IZ)V", item, amount, success);
            nativeOnRewarded(item, amount, success);
        });
    }
}
