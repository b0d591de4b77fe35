package com.common.camera;

import frothy.device.Device;

/**
 * The camera interface: statics to open, close and switch the live camera picture and to take
 * a picture, which is reported as saved through the game's camera native on the device's thread.
 */
public class CameraInterface {
    private static final String CLASS = "com/common/camera/CameraInterface";
    private static final Object lock = new Object();
    private static boolean open;
    private static boolean front;

    public static native void pictureCaptureNative(boolean flag, String path);

    public static void openCamera() {
        Device.called(CLASS, "openCamera", "()V");
        synchronized (lock) {
            open = true;
        }
    }

    public static void closeCamera() {
        Device.called(CLASS, "closeCamera", "()V");
        synchronized (lock) {
            open = false;
        }
    }

    public static void switchCamera() {
        Device.called(CLASS, "switchCamera", "()V");
        synchronized (lock) {
            front = !front;
        }
    }

    public static void capture() {
        Device.called(CLASS, "capture", "()V");
        synchronized (lock) {
            if (!open) {
                System.err.println("Java side: capture while the camera is closed takes no picture");
                return;
            }
        }
        String picture = Device.cameraPicture();
        if (picture == null)
            System.err.println("Java side: the camera has no picture to report");
        else
            report(picture, Device.cameraFlag());
    }

    /** Reports a saved picture on the device's thread at the next advance. */
    public static void report(String path, boolean flag) {
        Device.schedule(0, () -> {
            Device.nativeCalled("Java_com_common_camera_CameraInterface_pictureCaptureNative",
                    "(ZLjava/lang/String;)V", flag, path);
            pictureCaptureNative(flag, path);
        });
    }
}
