#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "FlowSupport.h"
#include "Window.h"
#include "render/Image.h"

namespace {

// The desktop window needs a display; ctest runs this under a virtual one (xvfb-run).
TEST(Window, ShowsTheGameFrameScaledToTheWindowAndSavesItsPicture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // heard through the mixer, on no device
    // Its own folder: this test may run twice at once, on the real and on a virtual display.
    host::SessionOptions options = flows::tinyOptions("window-" + std::to_string(getpid()));
    ASSERT_EQ(host::playInWindow(options, 0.5), 0);

    engine::RefPtr<engine::Image> shot(new engine::Image());
    shot->release();  // the RefPtr holds the only reference
    ASSERT_TRUE(shot->initWithImageFile(options.outDir + "/window.png"));
    // The window keeps the frame's proportions; the Play button sits in its middle.
    EXPECT_NEAR(double(shot->getWidth()) / shot->getHeight(), 640.0 / 960, 0.01);
    auto pixel = [&](int x, int y) { return shot->getData() + (size_t(y) * shot->getWidth() + x) * 4; };
    const uint8_t* centre = pixel(shot->getWidth() / 2, shot->getHeight() / 2);
    EXPECT_NEAR(centre[0], 240, 8);
    EXPECT_NEAR(centre[1], 120, 8);
    EXPECT_NEAR(centre[2], 40, 8);
    const uint8_t* corner = pixel(2, 2);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 30);
}

}  // namespace
