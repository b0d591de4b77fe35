package com.common.jdview;

import frothy.device.Device;

/** The drawing view, whose static setMultTouch decides whether two-finger touches reach the game. */
public class Jd_glView {
    public static void setMultTouch(boolean on) {
        Device.called("com/common/jdview/Jd_glView", "setMultTouch", "(Z)V", on);
    }
}
