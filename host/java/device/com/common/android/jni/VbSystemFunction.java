package com.common.android.jni;

import frothy.device.Device;

/** The system-function bridge object, handed to the game through nativeInit and taken back through nativeDestroy. */
public class VbSystemFunction {
    private static final String CLASS = "com/common/android/jni/VbSystemFunction";

    public native void nativeInit();
    public native void nativeDestroy();

    /** The storage folder, without a trailing "/". */
    public String getSdCardPath() {
        Device.called(CLASS, "getSdCardPath", "()Ljava/lang/String;");
        return Device.storagePath();
    }

    public void sendEmailAndFilePic(String subject, String body, String file) {
        Device.called(CLASS, "sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                subject, body, file);
        Device.sendEmail(subject, body, file);
    }

    public void refreshDCIM(String file) {
        Device.called(CLASS, "refreshDCIM", "(Ljava/lang/String;)V", file);
    }

    public void showMoreGame() {
        Device.called(CLASS, "showMoreGame", "()V");
    }

    public void newsBlast() {
        Device.called(CLASS, "newsBlast", "()V");
    }

    public void endSession() {
        Device.called(CLASS, "endSession", "()V");
    }

    public boolean isTabletAvailable() {
        Device.called(CLASS, "isTabletAvailable", "()Z");
        return Device.isTablet();
    }

    public float densityScale() {
        Device.called(CLASS, "densityScale", "()F");
        return Device.densityScale();
    }
}
