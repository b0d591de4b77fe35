/*
 * Drives a knife over an apple with simulated touches and checks how strokes turn into movement,
 * cuts and reports. The knife follows the finger's steps projected onto the fruit's current
 * cutting line; a cut advances the apple's cut index and sends the knife to the start of the next
 * line. The fixture builds the apple and its knife together, and the tests that loop over cases
 * clear the screen so that the next case gets a fresh pair.
 */
#include <gtest/gtest.h>

#include <string>

#include "event/EventListenerTouchOneByOne.h"
#include "CuttingTestSupport.h"

using namespace engine;
using namespace cuttingtest;

namespace {

// The knife on an apple's first line: from (341.5, 342) down to (341.5, 202), 140 long.
class KnifeSpriteTest : public CuttingTest {
protected:
    // Returns a knife standing at the start of the apple's first line. The apple is tied to the
    // knife before it is dropped, and the 0.15 s let the drop take effect. cutSpeed is the share
    // of the line a stroke must pass to cut.
    KnifeSprite* knifeOnApple(float cutSpeed) {
        FruitSprite::lockWash = false;
        apple = addFruit(FruitType::typeApple);
        KnifeSprite* knife = addKnife(cutSpeed);
        giveDroppedFruitTo(apple, knife);
        dropOnBoard(apple);
        h.advance(0.15);
        return knife;
    }

    const Vec2 start = real({341.5f, 342});
    FruitSprite* apple = nullptr;
};

TEST(KnifeShadow, ProjectsTheMovementOntoTheLine) {
    struct Case {
        Vec2 delta, line, shadow;
    };
    // The expected shadow is line * (delta . line) / (line . line): for (50, -40) on (0, -140)
    // that is 5600 / 19600 of the line, or (0, -40). A zero line has to give a zero shadow, not a
    // division by zero.
    const Case cases[] = {
        {{3, 4}, {1, 0}, {3, 0}},
        {{50, -40}, {0, -140}, {0, -40}},
        {{10, 10}, {1, -1}, {0, 0}},
        {{4, 0}, {1, 1}, {2, 2}},
        {{5, 5}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(KnifeSprite::getShadow(c.delta, c.line).fuzzyEquals(c.shadow, 1e-5f))
            << c.delta.x << "," << c.delta.y << " on " << c.line.x << "," << c.line.y;
}

TEST_F(KnifeSpriteTest, StartsUnliftedAndSwallowingWithItsOwnLine) {
    KnifeSprite* knife = addKnife(0.7f);
    EXPECT_TRUE(knife->isSwallowTouches());
    EXPECT_FALSE(knife->isBrintToTop());
    EXPECT_EQ(knife->getLine(), Vec2(1, -1));
    EXPECT_EQ(knife->getCurrentFruit(), nullptr);
    EXPECT_EQ(KnifeSprite::create("image_ld/none.png"), nullptr);
}

TEST_F(KnifeSpriteTest, SlidesOnlyAlongTheLineAndNeverBehindItsStart) {
    KnifeSprite* knife = knifeOnApple(0.55f);
    const Vec2 finger = knife->getPosition() + Vec2(30, 0);
    h.touchDown(0, finger);
    h.touchMove(0, finger + Vec2(50, -40));
    EXPECT_EQ(knife->getPosition(), start + Vec2(0, -40));
    // This step goes up by 60 and would put the knife 20 above its start, so it is refused whole;
    // the knife is not moved up to the start either.
    h.touchMove(0, finger + Vec2(50, 20));
    EXPECT_EQ(knife->getPosition(), start + Vec2(0, -40));
    // Steps count from the finger's last point, even after a refused step: from +20 to 0 is 20
    // down, so the knife ends 60 below its start. That is 0.43 of the line, short of 0.55.
    h.touchMove(0, finger + Vec2(0, 0));
    EXPECT_EQ(knife->getPosition(), start + Vec2(0, -60));
    EXPECT_EQ(apple->getCutIndex(), 0);
}

TEST_F(KnifeSpriteTest, CutsOnceTheStrokePassesItsFraction) {
    struct Case {
        float cutSpeed, fraction;
        bool cuts;
    };
    // The line is 140 long, so 0.55 cuts past 77: a stroke of 0.5 covers 70, one of 0.6 covers 84.
    // At 0.45 the limit is 63, between 56 and 70.
    const Case cases[] = {
        {0.55f, 0.5f, false},
        {0.55f, 0.6f, true},
        {0.45f, 0.4f, false},
        {0.45f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cutSpeed << " at " << c.fraction);
        KnifeSprite* knife = knifeOnApple(c.cutSpeed);
        stroke(knife, c.fraction);
        EXPECT_EQ(apple->getCutIndex(), c.cuts ? 1 : 0);
        EXPECT_FLOAT_EQ(apple->getLastCutSpeed(), c.cuts ? c.cutSpeed : 1.0f);
        h.advance(0.3);
        screen->removeAllChildren();
    }
}

TEST_F(KnifeSpriteTest, AFingerThatKeepsMovingAfterTheCutCutsNoMore) {
    KnifeSprite* knife = knifeOnApple(0.55f);
    stroke(knife, 0.6f, false);
    const Vec2 cutAt = knife->getPosition();
    EXPECT_EQ(apple->getCutIndex(), 1);
    EXPECT_FALSE(knife->getListener()->isEnabled());
    // The finger goes on down while the knife jumps to the second line, and past the whole
    // length of that line once the knife takes touches there again.
    const Vec2 nextLine = real({401.5f, 342});
    Vec2 finger = cutAt + Vec2(30, 0);
    for (int i = 0; i < 20; ++i) {
        h.touchMove(0, finger = finger + Vec2(0, -5));
        h.step();
    }
    ASSERT_TRUE(knife->getListener()->isEnabled());
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 15 make 150, more than the 140 of a line, so a knife still following this
        // touch would cut again.
        h.touchMove(0, finger = finger + Vec2(0, -15));
        h.step();
    }
    EXPECT_EQ(knife->getPosition(), nextLine);
    EXPECT_EQ(apple->getCutIndex(), 1);
    EXPECT_EQ(effectsPlayed(FruitSprite::kCutSound), 1);
    h.touchUp(0, finger);
    h.advance(0.3);
    EXPECT_EQ(knife->getPosition(), nextLine);
    EXPECT_TRUE(knife->getListener()->isEnabled());
    // Lifted and put down again, the finger strokes the second line and cuts it.
    stroke(knife, 0.6f);
    EXPECT_EQ(apple->getCutIndex(), 2);
}

TEST_F(KnifeSpriteTest, ReleasedShortOfAFullStrokeItSlidesBackToTheStart) {
    struct Case {
        float cutSpeed, fraction;
        const char* reports;
        bool back;
    };
    const Case cases[] = {
        {0.55f, 0.3f, "O", true},
        // A knife that never cuts within the stroke, released at its end, stays there.
        {1.5f, 1.0f, "E", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports);
        KnifeSprite* knife = knifeOnApple(c.cutSpeed);
        std::string reports;
        knife->endedCallback = [&](EventSprite*, int, Touch*) { reports += 'E'; };
        knife->endedOutsideCallback = [&](EventSprite*, int, Touch*) { reports += 'O'; };
        stroke(knife, c.fraction);
        const Vec2 releasedAt = knife->getPosition();
        h.advance(0.25);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(knife->getPosition(), c.back ? start : releasedAt);
        EXPECT_EQ(apple->getCutIndex(), 0);
        // And it strokes again.
        stroke(knife, 0.3f, false);
        // The second stroke starts where the first one left the knife, so the knife that stayed at
        // the line's end now goes below it.
        EXPECT_LT(knife->getPosition().y, (c.back ? start : releasedAt).y);
        h.touchUp(0, knife->getPosition());
        h.advance(0.25);
        screen->removeAllChildren();
    }
}

}  // namespace
