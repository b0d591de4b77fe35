package com.common.alumn;

import frothy.device.Device;

/** The album adapter: openAlumn shows the photo album; the choice comes back through the game's native. */
public class AlumnAdapter {
    public static native void resultPath(String path);

    public static void openAlumn() {
        Device.called("com/common/alumn/AlumnAdapter", "openAlumn", "()V");
        String choice = Device.albumChoice();
        if (choice != null) report(choice);
    }

    /** Reports a chosen picture on the device's thread at the next advance. */
    public static void report(String path) {
        Device.schedule(0, () -> {
            Device.nativeCalled("Java_com_common_alumn_AlumnAdapter_resultPath", "(Ljava/lang/String;)V", path);
            resultPath(path);
        });
    }
}
