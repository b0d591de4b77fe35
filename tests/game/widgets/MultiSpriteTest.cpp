#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EventSpriteTestSupport.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "widgets/MultiSprite.h"

using namespace engine;

namespace {

// A 200 × 100 photo centred at (320, 480) on a running screen, with the engine's multi-touch
// switch on as the fitting popup has it. Its focus is the whole screen unless a test narrows it.
class MultiSpriteTest : public widgetstest::WidgetTest {
protected:
    MultiSpriteTest() {
        Director::getInstance()->getEventDispatcher()->setMultipleTouchEnabled(true);
        photo = MultiSprite::createWithTex(widgetstest::opaquePicture(200, 100));
        photo->setPosition(320, 480);
        photo->setFocusrect(Rect(0, 0, 640, 960));
        photo->setSwallowTouches(true);
        screen->addChild(photo);
    }

    // The world point where the photo's local point `local` lies now.
    Vec2 worldOf(Vec2 local) const { return photo->convertToWorldSpace(local); }
    Vec2 centre() const { return worldOf({100, 50}); }

    static void expectNear(Vec2 actual, Vec2 expected, const std::string& what = "") {
        EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
    }

    MultiSprite* photo = nullptr;
};

TEST_F(MultiSpriteTest, FocusComesFromThePictureOrFromTheOwner) {
    MultiSprite* fromFile = MultiSprite::create("takePhoto/photo/face.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getClassName(), "MultiSprite");
    EXPECT_EQ(fromFile->getFocusrect(), Rect(0, 0, 240, 304));
    EXPECT_EQ(fromFile->getMoveRect(), Rect(0, 0, 640, 960));
    EXPECT_EQ(MultiSprite::create("no/such/photo.png"), nullptr);

    // Made from a texture, the focus is empty until the owner sets it: no touch is used.
    MultiSprite* fromTexture = MultiSprite::createWithTex(widgetstest::opaquePicture(200, 100));
    EXPECT_EQ(fromTexture->getFocusrect(), Rect());
    fromTexture->setPosition(320, 200);
    screen->addChild(fromTexture);
    harness.touchDown(0, {320, 200});
    EXPECT_EQ(fromTexture->getTouchCount(), 0u);
    harness.touchUp(0, {320, 200});
}

TEST_F(MultiSpriteTest, OneFingerMovesTheCentreNoFurtherThanTheMoveRect) {
    photo->setMoveRect(Rect(220, 380, 200, 200));  // the centre may go from x 220 to 420
    struct Step {
        float fingerX;
        float photoX;
    };
    // 30-point steps: the one that would carry the centre past 420 is dropped whole (not
    // clamped), and so is the next; the first step back moves at once, since a dropped step is
    // lost rather than saved up.
    const Step steps[] = {{350, 350}, {380, 380}, {410, 410}, {440, 410}, {470, 410}, {440, 380}, {410, 350}};
    // The photo replaces its base's touch handling: nothing goes through the callbacks.
    std::string reports;
    widgetstest::record(photo, reports);
    harness.touchDown(0, {320, 480});
    for (const Step& s : steps) {
        harness.touchMove(0, {s.fingerX, 480});
        EXPECT_FLOAT_EQ(photo->getPositionX(), s.photoX) << "finger at " << s.fingerX;
        EXPECT_FLOAT_EQ(photo->getPositionY(), 480);
    }
    harness.touchUp(0, {410, 480});
    harness.touchDown(0, {410, 480});
    harness.touchCancel(0);
    EXPECT_EQ(reports, "");
    EXPECT_EQ(photo->getTouchCount(), 0u);
}

TEST_F(MultiSpriteTest, PinchStepsThatLeaveTheRangeAreDroppedWhole) {
    photo->setCenterPoint({320, 480});
    const float diagonal = std::sqrt(200.0f * 200 + 100 * 100);
    struct Step {
        float fingerX;  // the second finger; the first stays at x 270
        float scale;
    };
    const float s1 = 1 + 50 / diagonal, s2 = 1 + 100 / diagonal;
    const Step steps[] = {
        {420, s1},
        {470, s2},
        {520, s2},  // 1 + 150 / diagonal would pass 1.5: dropped, not clamped to 1.5
        {570, s2},  // still beyond: dropped
        {520, s2 - 50 / diagonal},  // pinching back works at once
        {370, s2 - 200 / diagonal},
        {345, s2 - 225 / diagonal},
        {320, s2 - 225 / diagonal},  // below 0.4: dropped
        {300, s2 - 225 / diagonal},
    };
    ASSERT_GT(1 + 150 / diagonal, photo->getMaxScale());
    ASSERT_GT(s2 - 225 / diagonal, photo->getMinScale());
    ASSERT_LT(s2 - 250 / diagonal, photo->getMinScale());
    harness.touchDown(0, {270, 480});
    harness.touchDown(1, {370, 480});
    for (const Step& s : steps) {
        harness.touchMove(1, {s.fingerX, 480});
        EXPECT_NEAR(photo->getScale(), s.scale, 1e-4) << "second finger at " << s.fingerX;
        // The pivot stays where it was on screen.
        expectNear(centre(), {320, 480}, "pivot");
        EXPECT_NEAR(photo->getRotation(), 0, 1e-3);
    }
    harness.touchUp(1, {300, 480});
    harness.touchUp(0, {270, 480});
}

// Fingers that pinch along a straight diagonal keep their line parallel: many small steps add
// up to no turn at all, only the scale changes.
TEST_F(MultiSpriteTest, AStraightDiagonalPinchNeverTurnsThePhoto) {
    photo->setCenterPoint({320, 480});
    harness.touchDown(0, {270, 430});
    harness.touchDown(1, {370, 530});
    for (int i = 1; i <= 80; ++i) harness.touchMove(1, Vec2(370, 530) + Vec2(0.5f, 0.5f) * float(i));
    EXPECT_EQ(photo->getRotation(), 0.0f);
    EXPECT_NEAR(photo->getScale(), 1 + 40 * std::sqrt(2.0f) / std::sqrt(200.0f * 200 + 100 * 100), 1e-4);
    harness.touchUp(1, {410, 570});
    harness.touchUp(0, {270, 430});
}

TEST_F(MultiSpriteTest, TwoFingersTurnThePhotoTheWayTheyTurn) {
    photo->setCenterPoint({320, 480});
    harness.touchDown(0, {270, 480});
    harness.touchDown(1, {370, 480});
    // The second finger goes 30 degrees clockwise round the first, at the same distance.
    const float radians = 30 * 3.1415926f / 180;
    harness.log().clear();
    harness.touchMove(1, Vec2(270, 480) + Vec2(100 * std::cos(radians), -100 * std::sin(radians)));
    EXPECT_NEAR(photo->getRotation(), 30, 0.01);
    EXPECT_NEAR(photo->getScale(), 1, 1e-4);
    expectNear(centre(), {320, 480}, "pivot");
    ASSERT_EQ(harness.log().texts().size(), 1u);
    EXPECT_EQ(harness.log().texts()[0].rfind("ro==", 0), 0u) << harness.log().texts()[0];
    EXPECT_NE(harness.log().texts()[0].find(",dis=="), std::string::npos);

    // Back again, and on counter-clockwise past the start.
    harness.touchMove(1, Vec2(270, 480) + Vec2(100 * std::cos(radians), 100 * std::sin(radians)));
    EXPECT_NEAR(photo->getRotation(), -30, 0.01);
    harness.touchUp(1, {370, 480});
    harness.touchUp(0, {270, 480});
}

TEST_F(MultiSpriteTest, WithoutAPivotThePhotoTurnsAboutTheFingers) {
    harness.touchDown(0, {370, 455});
    harness.touchDown(1, {370, 505});
    // The second finger goes a quarter round the first, clockwise: the fingers' midpoint is
    // then (395, 455), over the photo's local (175, 25), which stays under it.
    harness.touchMove(1, {420, 455});
    EXPECT_NEAR(photo->getRotation(), 90, 0.01);
    EXPECT_NEAR(photo->getScale(), 1, 1e-4);
    expectNear(worldOf({175, 25}), {395, 455}, "midpoint");
    harness.touchUp(0, {370, 455});
    harness.touchUp(1, {420, 455});
}

TEST_F(MultiSpriteTest, LiftingOneOfTwoFingersLetsTheOtherDragOnWithoutAJump) {
    for (int lifted : {0, 1}) {
        photo->setPosition(320, 480);
        photo->setAnchorPoint({0.5f, 0.5f});
        photo->setScale(1);
        photo->setRotation(0);
        const Vec2 fingers[2] = {{270, 480}, {370, 480}};
        harness.touchDown(0, fingers[0]);
        harness.touchDown(1, fingers[1]);
        harness.touchUp(lifted, fingers[lifted]);
        const int remaining = 1 - lifted;
        const Vec2 before = photo->getPosition();
        harness.touchMove(remaining, fingers[remaining] + Vec2(10, -5));
        expectNear(photo->getPosition(), before + Vec2(10, -5), "lifted finger " + std::to_string(lifted));
        harness.touchUp(remaining, fingers[remaining] + Vec2(10, -5));
        EXPECT_EQ(photo->getTouchCount(), 0u);
    }
}

TEST_F(MultiSpriteTest, ThirdFingerIsTakenAndIgnored) {
    harness.touchDown(0, {270, 480});
    harness.touchDown(1, {370, 480});
    const Vec2 position = photo->getPosition();
    const float scale = photo->getScale();
    harness.touchDown(2, {320, 520});
    EXPECT_EQ(photo->getTouchCount(), 2u);
    harness.touchMove(2, {500, 700});
    harness.touchUp(2, {500, 700});
    EXPECT_EQ(photo->getTouchCount(), 2u);
    EXPECT_EQ(photo->getPosition(), position);
    EXPECT_EQ(photo->getScale(), scale);
    // The two first fingers still pinch.
    harness.touchMove(1, {420, 480});
    EXPECT_GT(photo->getScale(), scale);
    harness.touchUp(1, {420, 480});
    harness.touchUp(0, {270, 480});
}

TEST_F(MultiSpriteTest, FingerOutsideTheFocusIsSwallowedOnlyWhileTheSpriteIsInUse) {
    // A touchable sprite behind the photo, below its focus.
    auto* behind = EventSprite::createWithTex(widgetstest::opaquePicture(100, 100));
    behind->setPosition(100, 100);
    screen->addChild(behind, -1);
    std::string reports;
    widgetstest::record(behind, reports);
    photo->setFocusrect(photo->getBoundingBox());

    harness.tap({100, 100});
    EXPECT_EQ(reports, "BE") << "nothing in use: refused, so it reaches what lies behind";

    reports.clear();
    harness.touchDown(0, {320, 480});
    harness.touchDown(1, {100, 100});
    EXPECT_EQ(photo->getTouchCount(), 1u);
    harness.touchMove(1, {110, 100});
    const Vec2 position = photo->getPosition();
    harness.touchUp(1, {110, 100});
    EXPECT_EQ(reports, "");
    EXPECT_EQ(photo->getPosition(), position);
    harness.touchUp(0, {320, 480});
}

TEST_F(MultiSpriteTest, ResetSpriteReturnsToTheFirstTouchUnturned) {
    photo->setRotation(15);
    photo->setScale(0.8f);
    photo->resetSprite();
    EXPECT_EQ(photo->getPosition(), Vec2(320, 480));
    EXPECT_FLOAT_EQ(photo->getRotation(), 15) << "before any touch nothing is saved";

    photo->setCenterPoint({300, 470});
    harness.touchDown(0, {320, 480});
    harness.touchMove(0, {340, 470});
    harness.touchDown(1, {440, 470});
    harness.touchMove(1, {460, 430});
    harness.touchUp(1, {460, 430});
    harness.touchUp(0, {340, 470});
    // A second fitting does not move the saved state on.
    harness.touchDown(0, {330, 470});
    harness.touchMove(0, {350, 470});
    harness.touchUp(0, {350, 470});
    ASSERT_NE(photo->getAnchorPoint(), Vec2(0.5f, 0.5f));

    photo->resetSprite();
    expectNear(photo->getPosition(), {320, 480});
    EXPECT_EQ(photo->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(photo->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(photo->getRotation(), 0);
}

}  // namespace
