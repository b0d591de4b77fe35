#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EventSpriteTestSupport.h"
#include "platform/AudioEngine.h"
#include "widgets/Button.h"
#include "widgets/FillMaterialModel.h"

using namespace engine;

namespace {

constexpr const char* kCookie = "image_ld/decorate/cookie/dec0.png";

// A sticker that notes when it is freed.
class WatchedSticker : public FillMaterialModel {
public:
    bool* freed = nullptr;
    ~WatchedSticker() override {
        if (freed) *freed = true;
    }
};

// A 140 × 140 cookie sticker centred at (320, 600) on a running screen, in front of a touchable
// backdrop that records what passes through the sticker. The 254 × 254 frame puts the zoom
// handle's centre at (447, 473) and the close handle's at (193, 727).
class StickerTest : public widgetstest::WidgetTest {
protected:
    StickerTest() {
        AudioEngine::destroyInstance();
        backdrop = EventSprite::createWithTex(widgetstest::opaquePicture(640, 960));
        backdrop->setPosition(320, 480);
        widgetstest::record(backdrop, behind);
        screen->addChild(backdrop);
        sticker = FillMaterialModel::create(kCookie);
        sticker->setPosition(kHome);
        screen->addChild(sticker);
    }
    ~StickerTest() override { AudioEngine::destroyInstance(); }

    void drag(Vec2 from, Vec2 to) {
        harness.touchDown(0, from);
        harness.touchMove(0, to);
        harness.touchUp(0, to);
    }
    bool frameShows(FillMaterialModel* s) const {
        return s->isFrameShown() && s->getCloseBtn()->isVisible() && s->getZoomBtn()->isVisible() &&
               s->getDescriptionPicture() == FillMaterialModel::kFramePicture;
    }
    bool frameHidden(FillMaterialModel* s) const {
        return !s->isFrameShown() && !s->getCloseBtn()->isVisible() && !s->getZoomBtn()->isVisible() &&
               s->getDescriptionPicture() == FillMaterialModel::kClearFramePicture;
    }
    static int deletes() {
        int n = 0;
        for (const AudioRecord& r : AudioEngine::getInstance()->getTrace())
            n += r.kind == AudioRecord::Kind::PlayEffect && r.path == "sound/new/delete.mp3";
        return n;
    }

    static constexpr Vec2 kHome{320, 600};
    static constexpr Vec2 kZoom{447, 473};
    static constexpr Vec2 kClose{193, 727};
    EventSprite* backdrop = nullptr;
    std::string behind;
    FillMaterialModel* sticker = nullptr;
};

TEST_F(StickerTest, IsBuiltFromTheFrameTheHandlesAndThePicture) {
    EXPECT_EQ(sticker->getClassName(), "FillMaterialModel");
    EXPECT_STREQ(sticker->getResourceName(), kCookie);
    EXPECT_EQ(sticker->getContentSize(), Size(254, 254));
    EXPECT_EQ(sticker->getContentSprite()->getPosition(), Vec2(127, 127));
    EXPECT_EQ(sticker->getZoomBtn()->getPosition(), Vec2(254, 0));
    EXPECT_EQ(sticker->getCloseBtn()->getPosition(), Vec2(0, 254));
    // Drawn content lowest, close handle on top.
    const auto& children = sticker->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], sticker->getContentSprite());
    EXPECT_EQ(children[2], sticker->getCloseBtn());
    EXPECT_TRUE(frameShows(sticker));
    EXPECT_EQ(FillMaterialModel::create("no/such/picture.png"), nullptr);
}

TEST_F(StickerTest, DraggingThePictureMovesItWithinFixedBoundsAxisByAxis) {
    struct Case {
        Vec2 by;
        Vec2 end;
    };
    const Case cases[] = {
        {{-60, 40}, {260, 640}},   {{-1000, 0}, {100, 600}},  {{1000, 0}, {550, 600}},
        {{0, 1000}, {320, 900}},   {{0, -1000}, {320, 300}},  {{-1000, 50}, {100, 650}},
    };
    for (const Case& c : cases) {
        sticker->setPosition(kHome);
        drag(kHome, kHome + c.by);
        EXPECT_EQ(sticker->getPosition(), c.end) << c.by.x << "," << c.by.y;
        EXPECT_EQ(sticker->getMoveMode(), 0);
    }
    EXPECT_EQ(behind, "");
}

TEST_F(StickerTest, TheBoundsHoldForThePositionInTheParentWhereverTheParentIs) {
    screen->setPosition(40, -50);
    const Vec2 onScreen = kHome + Vec2(40, -50);
    drag(onScreen, onScreen + Vec2(-1000, 1000));
    EXPECT_EQ(sticker->getPosition(), Vec2(100, 900));
    drag(Vec2(140, 850), Vec2(1140, -150));
    EXPECT_EQ(sticker->getPosition(), Vec2(550, 300));
}

TEST_F(StickerTest, ZoomHandleScalesByTheFingersDistanceAndTurnsWithIt) {
    struct Case {
        const char* what;
        Vec2 finger;  // from the sticker's centre
        float scale;
        float rotation;
    };
    const Case cases[] = {
        {"half size", {50, -50}, 0.5f, 0},          {"own size", {100, -100}, 1.0f, 0},
        {"largest", {150, -150}, 1.5f, 0},          {"held at the largest", {300, -300}, 1.5f, 0},
        {"held at the smallest", {10, -10}, 0.5f, 0},
        {"a quarter round, counter-clockwise", {100, 100}, 1.0f, -90},
        {"a quarter round, clockwise", {-100, -100}, 1.0f, 90},
        {"half a turn", {-100, 100}, 1.0f, 180},
    };
    for (const Case& c : cases) {
        sticker->setScale(1);
        sticker->setRotation(0);
        harness.touchDown(0, kZoom);
        EXPECT_EQ(sticker->getMoveMode(), 2) << c.what;
        harness.touchMove(0, kHome + c.finger);
        EXPECT_NEAR(sticker->getScale(), c.scale, 1e-3) << c.what;
        EXPECT_NEAR(std::fabs(sticker->getRotation()), std::fabs(c.rotation), 0.01) << c.what;
        if (c.rotation != 180) {
            EXPECT_NEAR(sticker->getRotation(), c.rotation, 0.01) << c.what;
        }
        EXPECT_EQ(sticker->getPosition(), kHome) << c.what;
        harness.touchUp(0, kHome + c.finger);
    }
    EXPECT_EQ(behind, "");
}

TEST_F(StickerTest, TouchesOffThePictureAndTheZoomHandlePassThrough) {
    harness.tap({320, 490});  // inside the frame, below the cookie
    harness.tap({600, 100});
    EXPECT_EQ(behind, "BEBE");
    EXPECT_EQ(sticker->getPosition(), kHome);
}

TEST_F(StickerTest, FrameHidesShortlyAfterAndComesBackOnATouch) {
    harness.advance(1.4);
    EXPECT_TRUE(frameShows(sticker));
    harness.advance(0.15);
    EXPECT_TRUE(frameHidden(sticker));

    // Where the hidden zoom handle was, the touch goes through.
    harness.tap(kZoom);
    EXPECT_EQ(behind, "BE");
    EXPECT_TRUE(frameHidden(sticker));

    // A touch on the picture shows the frame for as long as it is held, and a second after.
    harness.touchDown(0, kHome);
    EXPECT_TRUE(frameShows(sticker));
    harness.advance(3);
    EXPECT_TRUE(frameShows(sticker));
    harness.touchUp(0, kHome);
    harness.advance(0.9);
    EXPECT_TRUE(frameShows(sticker));
    harness.advance(0.15);
    EXPECT_TRUE(frameHidden(sticker));

    // sureClick hides at once and drops the pending hide.
    harness.tap(kHome);
    EXPECT_TRUE(frameShows(sticker));
    sticker->sureClick();
    EXPECT_TRUE(frameHidden(sticker));
    EXPECT_FALSE(sticker->isScheduled(FillMaterialModel::kHideFrameKey));
}

TEST_F(StickerTest, CloseHandleDeletesOnlyWhenReleasedOverItself) {
    int callbacks = 0;
    sticker->deleteCallback = [&](FillMaterialModel* s) {
        EXPECT_EQ(s, sticker);
        ++callbacks;
    };
    harness.touchDown(0, kClose);
    harness.touchUp(0, {20, 20});
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(deletes(), 0);
    EXPECT_EQ(sticker->getParent(), screen);

    harness.tap(kClose);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(deletes(), 1);
    EXPECT_EQ(sticker->getParent(), nullptr);
    EXPECT_EQ(behind, "");
}

TEST_F(StickerTest, DeletingItselfFromItsOwnHandlerKeepsItAliveUntilTheHandlerReturns) {
    bool freed = false;
    auto* watched = createInstance<WatchedSticker>(kCookie);
    ASSERT_NE(watched, nullptr);
    watched->freed = &freed;
    watched->setPosition(320, 250);
    screen->addChild(watched);
    harness.step();  // the screen now holds the last reference
    ASSERT_EQ(watched->getReferenceCount(), 1u);
    // The store lets go of it in the callback, as the cup-decoration screen's does.
    watched->deleteCallback = [&](FillMaterialModel*) { EXPECT_FALSE(freed); };

    harness.tap({193, 377});
    EXPECT_FALSE(freed);
    harness.step();
    EXPECT_TRUE(freed);
}

TEST_F(StickerTest, DisabledStickerIgnoresItsTouchesButTheCloseHandleStillDeletes) {
    sticker->setEnable(false);
    drag(kHome, kHome + Vec2(50, 50));
    drag(kZoom, kHome + Vec2(150, -150));
    EXPECT_EQ(sticker->getPosition(), kHome);
    EXPECT_FLOAT_EQ(sticker->getScale(), 1);
    EXPECT_EQ(behind, "BMEBME");

    int callbacks = 0;
    sticker->deleteCallback = [&](FillMaterialModel*) { ++callbacks; };
    harness.tap(kClose);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(sticker->getParent(), nullptr);
}

}  // namespace
