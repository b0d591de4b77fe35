/*
 * Checks that setMultTouch reaches the Java drawing view with the right value, and that a missing
 * Java method is only logged.
 */
#include <gtest/gtest.h>

#include "PictureBridgeFixture.h"
#include "bridge/EventMotionCotrol.h"

using namespace engine;

namespace {

using MultiTouchSwitch = PictureBridge;

}  // namespace

TEST_F(MultiTouchSwitch, TheDrawingViewIsToldToPassTwoFingersOrNot) {
    EventMotionCotrol::setMultTouch(true);
    EXPECT_TRUE(java->glView().isMultiTouchOn());
    EventMotionCotrol::setMultTouch(false);
    EXPECT_FALSE(java->glView().isMultiTouchOn());
    EXPECT_EQ(java->callLog().texts(), (std::vector<std::string>{"com/common/jdview/Jd_glView.setMultTouch(Z)V true",
                                                                 "com/common/jdview/Jd_glView.setMultTouch(Z)V false"}));

    // The method goes missing while the switch is off, so a call that still got through would turn
    // it on and fail the last check.
    java->vm().defineClass("com/common/jdview/Jd_glView").setMethodMissing("setMultTouch");
    EventMotionCotrol::setMultTouch(true);
    EXPECT_TRUE(h.log().contains("not fount======"));
    EXPECT_FALSE(java->glView().isMultiTouchOn());
}
