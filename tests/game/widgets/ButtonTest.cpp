/*
 * Checks the looks of the button kinds and the pixel test of the button that takes touches by
 * transparency. The first tests set looks directly or through one touch; the later ones share a
 * fixture whose recorder writes a letter per report into a string: B for began, M for moved, E for
 * ended over the button, O for ended outside. Touches go in through the harness in world points,
 * so picture points are shifted by the button's corner first.
 */
#include <string>

#include "EventSpriteTestSupport.h"
#include "widgets/Button.h"
#include "widgets/ScaleButton.h"
#include "widgets/TranslantEventBtn.h"

using namespace engine;
using widgetstest::WidgetTest;

TEST_F(WidgetTest, EnablingSwitchesTheButtonLooks) {
    Button* button = Button::createWithTex(widgetstest::opaquePicture());
    button->setEnable(false);
    EXPECT_EQ(button->getColor(), Color3B(166, 166, 166));
    button->setEnable(true);
    EXPECT_EQ(button->getColor(), Color3B::WHITE());
    // Set while the button is enabled, the new colour shows at the next disabling.
    button->setDownColor(Color3B(10, 20, 30));
    button->setEnable(false);
    EXPECT_EQ(button->getColor(), Color3B(10, 20, 30));

    ScaleButton* grow = ScaleButton::createWithTex(widgetstest::opaquePicture());
    grow->setOrnScale(0.8f);
    grow->setScale(1.3f);
    grow->setEnable(true);
    // Enabling leaves the scale alone, but disabling sets it to the resting scale of 0.8, so a
    // scale given by setScale is lost there.
    EXPECT_FLOAT_EQ(grow->getScale(), 1.3f);
    grow->setEnable(false);
    EXPECT_FLOAT_EQ(grow->getScale(), 0.8f);
}

TEST_F(WidgetTest, ScaleButtonOverwritesTheScaleItWasGiven) {
    ScaleButton* grow = ScaleButton::createWithTex(widgetstest::opaquePicture());
    grow->setPosition(Vec2(200, 300));
    grow->setScale(0.5f);
    grow->setTouchScale(1.25f);
    grow->setOrnScale(0.9f);
    screen->addChild(grow);
    harness.touchDown(0, Vec2(200, 300));
    // Touch and resting scales are absolute: a press gives 1.25 and not 0.5 * 1.25, and the cancel
    // goes to 0.9, not back to 0.5.
    EXPECT_FLOAT_EQ(grow->getScale(), 1.25f);
    harness.touchCancel(0);
    EXPECT_FLOAT_EQ(grow->getScale(), 0.9f);
}

TEST_F(WidgetTest, AWhiteDownColorLeavesTheStrawUntinted) {
    Button* straw = Button::createWithTex(widgetstest::opaquePicture());
    straw->setDownColor(Color3B::WHITE());
    straw->setPosition(Vec2(200, 300));
    screen->addChild(straw);
    harness.touchDown(0, Vec2(200, 300));
    EXPECT_EQ(straw->getColor(), Color3B::WHITE());
    harness.touchUp(0, Vec2(200, 300));
}

namespace {

// A 20 × 20 picture opaque (alpha 200) only in its top-left quarter: x < 10 and y >= 10 from
// the bottom. The button is placed with its lower-left corner at (100, 100).
class PixelButtonTest : public WidgetTest {
protected:
    PixelButtonTest() {
        straw = TranslantEventBtn::createWithTex(
            widgetstest::picture(20, 20, [](int x, int y) { return uint8_t(x < 10 && y >= 10 ? 200 : 0); }));
        straw->setPosition(Vec2(110, 110));
        // The recorder writes into this member by reference, so tests clear the string between
        // cases.
        widgetstest::record(straw, log);
        screen->addChild(straw);
    }
    static Vec2 world(Vec2 local) { return Vec2(100, 100) + local; }

    TranslantEventBtn* straw = nullptr;
    std::string log;
};

}  // namespace

// The test draws the picture into a 6 × 6 target with the finger's point at (3, 3) and reads the
// target's top-left pixel: the picture 2.5 points left of and 2.5 points above the finger.
TEST_F(PixelButtonTest, ATouchIsTakenByTheAlphaOfTheTopLeftPixelOfA6x6Probe) {
    struct Case {
        const char* name;
        Vec2 local;
        bool taken;
    };
    // The probe lies at (x - 2.5, y + 2.5). For (11, 12) that is (8.5, 14.5), in the opaque
    // quarter though the finger is not; for (5, 8) it is (2.5, 10.5), just inside the opaque rows.
    // For (8, 18) it is (5.5, 20.5), above the 20 high picture, where there is nothing to take the
    // touch.
    const Case cases[] = {
        {"opaque under the finger and at the probe", {5, 12}, true},
        {"transparent under the finger, opaque at the probe", {11, 12}, true},
        {"below the opaque rows, probe above: rows are read top first", {5, 8}, true},
        {"opaque under the finger, probe beyond the top edge", {8, 18}, false},
        {"transparent under the finger and at the probe", {14, 12}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        harness.touchDown(0, world(c.local));
        EXPECT_EQ(log, c.taken ? "B" : "") << c.name;
        EXPECT_EQ(straw->getColor(), c.taken ? Color3B(166, 166, 166) : Color3B::WHITE()) << c.name;
        harness.touchUp(0, world(c.local));
        EXPECT_EQ(log, c.taken ? "BE" : "") << c.name;
        EXPECT_EQ(straw->getColor(), Color3B::WHITE()) << c.name;
    }
    // getPixelAt takes a point in the button's own coordinates and returns the alpha on the 0 to
    // 255 scale, with the same shift as a touch.
    EXPECT_FLOAT_EQ(straw->getPixelAt(Vec2(5, 12)), 200);
    EXPECT_FLOAT_EQ(straw->getPixelAt(Vec2(14, 12)), 0);
}

TEST_F(PixelButtonTest, AReleaseOverATransparentPixelOrAwayReportsOnceAsOutside) {
    struct Case {
        Vec2 release;
        const char* reports;  // moves count over the whole rectangle; only the release is probed
    };
    // At (14, 12) the finger is still in the rectangle, so the move reports M, but the probe at
    // (11.5, 14.5) is transparent and the release counts as outside. At (400, 400) the move
    // reports nothing.
    for (const Case& c : {Case{world(Vec2(14, 12)), "BMO"}, Case{Vec2(400, 400), "BO"}}) {
        log.clear();
        harness.touchDown(0, world(Vec2(5, 12)));
        harness.touchMove(0, c.release);
        harness.touchUp(0, c.release);
        EXPECT_EQ(log, c.reports);
        EXPECT_EQ(straw->getColor(), Color3B::WHITE());
    }
}
