/*
 * Runs shade sprites in a live scene and checks their travel frame by frame. The fixture builds
 * the scene with one layer, addLevel puts a configured level on it, and the tests resume, pause or
 * reset that level while the harness steps the frames. Results come back two ways: endReports
 * counts the calls of the end callback, and the positions of the source and mask sprites are read
 * directly. A level that has ended needs resetScrSprite before it moves again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/Harness.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "widgets/ShadeSprite.h"

using namespace engine;

namespace {

// The jar's milk level: a 340 × 397 drink behind the 347 × 377 jar mask.
constexpr const char* kMilk = "image_ld/blender/blender_milk.png";
constexpr const char* kJarMask = "image_ld/blender/blender_mask.png";
constexpr int kFramesPerSecond = 60;

class ShadeSpriteTest : public ::testing::Test {
protected:
    ShadeSpriteTest() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        h.run(scene);
    }

    // 300 points at 100 points per second: 3 s for the whole travel.
    ShadeSprite* addLevel(shde_action_type type, Vec2 sourcePosition = {0, -20}) {
        ShadeSprite* level = ShadeSprite::create(kMilk, kJarMask, sourcePosition, {0, 0}, type);
        level->setPosition(219.5f, 385.5f);
        level->setDistance(300);
        level->setSpeed(100);
        // Captures the fixture, so every level made here adds to the same counter.
        level->levelEndCallback = [this](ShadeSprite*) { ++endReports; };
        layer->addChild(level);
        return level;
    }

    // Fetches the source on each call, so the reading follows a sprite swapped in by setNewSrc.
    float sourceY(ShadeSprite* level) const { return level->getSrcSprite()->getPositionY(); }

    test::Harness h;
    Layer* layer = nullptr;
    int endReports = 0;
};

TEST_F(ShadeSpriteTest, EachDirectionHangsItsDrinkAndMovesItTheFullDistance) {
    struct Direction {
        shde_action_type type;
        Vec2 anchor;
        float endY;
    };
    // From a start at -20 the rising drink must end at 280 and the sinking one at -320. The first
    // hangs by its top edge, the second stands on its bottom edge, hence the two anchors.
    const Direction directions[] = {
        {kShadeActionUp, {0, 1}, -20 + 300.0f},
        {kShadeActionDown, {0, 0}, -20 - 300.0f},
    };
    // The level of the first round stays on the layer, so the count of the second is right only if
    // a finished level stays silent.
    for (const Direction& d : directions) {
        SCOPED_TRACE(int(d.type));
        endReports = 0;
        ShadeSprite* level = addLevel(d.type);
        Sprite* source = level->getSrcSprite();
        EXPECT_EQ(source->getAnchorPoint(), d.anchor);
        EXPECT_EQ(level->getStartY(), -20);
        EXPECT_EQ(level->getContentSize(), level->getMaskSprite()->getContentSize());
        EXPECT_EQ(level->getClipper()->getStencil(), level->getMaskSprite());
        EXPECT_FLOAT_EQ(level->getClipper()->getAlphaThreshold(), 0.05f);
        EXPECT_FALSE(level->getClipper()->isInverted());
        EXPECT_EQ(level->getMaskSprite()->getAnchorPoint(), Vec2(0, 0));

        level->resumAction();
        ASSERT_NE(source->getActionByTag(9876), nullptr);
        // 180 frames cover 179/60 s, about 2.98 s, which is just short of the end; frame 181
        // reaches 3 s.
        h.step(3 * kFramesPerSecond);  // the first frame steps at 0 s
        EXPECT_EQ(endReports, 0);
        h.step();
        EXPECT_EQ(endReports, 1);
        EXPECT_FLOAT_EQ(sourceY(level), d.endY);
    }
}

TEST_F(ShadeSpriteTest, PausedAtAThirdResumesToTheSameEndInTwoThirdsOfTheTime) {
    ShadeSprite* level = addLevel(kShadeActionUp);
    level->resumAction();
    // 61 frames make 1 s of movement: 100 of the 300 points, so the source stands at 80.
    h.step(kFramesPerSecond + 1);
    Action* move = level->getSrcSprite()->getActionByTag(9876);
    level->resumAction();  // already moving: nothing restarts
    EXPECT_EQ(level->getSrcSprite()->getActionByTag(9876), move);

    level->pasuAction();
    level->pasuAction();
    EXPECT_FALSE(level->isLevelRunning());
    EXPECT_NEAR(sourceY(level), -20 + 100, 0.01);
    // Half a second would carry a moving source 50 points on, far outside the tolerance of 0.01.
    h.step(30);
    EXPECT_NEAR(sourceY(level), -20 + 100, 0.01);

    level->resumAction();
    // 200 points remain, 2 s at the same speed. The resumed move spends its first frame at 0 s
    // again, so the end comes on frame 121.
    h.step(2 * kFramesPerSecond);
    EXPECT_EQ(endReports, 0);
    h.step();
    EXPECT_EQ(endReports, 1);
    EXPECT_FLOAT_EQ(sourceY(level), -20 + 300);
}

TEST_F(ShadeSpriteTest, ReportsTheEndOnceAndWaitsForAReset) {
    ShadeSprite* level = addLevel(kShadeActionDown);
    level->resumAction();
    h.advance(3.5);
    ASSERT_EQ(endReports, 1);
    EXPECT_TRUE(level->isEnded());
    // Reaching the end leaves the running flag set; isEnded is what tells a finished level from a
    // moving one. The reset below clears both.
    EXPECT_TRUE(level->isLevelRunning());

    level->resumAction();
    h.advance(1);
    EXPECT_EQ(endReports, 1);
    EXPECT_EQ(level->getSrcSprite()->getActionByTag(9876), nullptr);

    // The whole log is compared, in order, so it must hold nothing but the lines of the reset.
    h.log().clear();
    level->resetScrSprite();
    EXPECT_EQ(h.log().texts(), (std::vector<std::string>{"=====================>resetScrSprite", "================>9876",
                                                         "===================>rcSprite->set",
                                                         "=====================>resetScrSprite  end"}));
    EXPECT_EQ(sourceY(level), -20);
    EXPECT_FALSE(level->isEnded());
    EXPECT_FALSE(level->isLevelRunning());

    level->resumAction();
    h.step(3 * kFramesPerSecond);
    EXPECT_EQ(endReports, 1);
    h.step();
    EXPECT_EQ(endReports, 2);
}

TEST_F(ShadeSpriteTest, DistanceZeroEndsAtOnce) {
    ShadeSprite* level = addLevel(kShadeActionDown);
    level->setDistance(0);
    // 0 points at 100 per second take 0 s, so the first frame already reports the end.
    level->resumAction();
    h.step();
    EXPECT_EQ(endReports, 1);
    EXPECT_EQ(sourceY(level), -20);
}

// A 40 × 40 opaque blue picture.
Sprite* blueSquare() {
    std::vector<uint8_t> rgba(40 * 40 * 4);
    // The vector starts zeroed, so red and green need no writing.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i + 2] = 255;
        rgba[i + 3] = 255;
    }
    Image* image = new Image();
    image->initWithRawData(rgba.data(), 40, 40, true);
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(image));
    image->release();
    return sprite;
}

TEST_F(ShadeSpriteTest, ANewSourceShowsBesideTheOldOneUntilItIsRemoved) {
    // The drink stands on the bottom of the mask and covers all of it.
    ShadeSprite* level = addLevel(kShadeActionDown, {0, 0});
    Sprite* old = level->getSrcSprite();
    Sprite* fresh = blueSquare();
    fresh->setPosition(140, 180);
    level->setNewSrc(fresh);
    EXPECT_EQ(level->getSrcSprite(), fresh);
    EXPECT_EQ(old->getParent(), level->getClipper());
    EXPECT_EQ(fresh->getPosition(), Vec2(140, 180));
    EXPECT_EQ(level->getStartY(), 0);
    EXPECT_EQ(level->getDistance(), 300);

    Size size = level->getContentSize();
    RenderTexture* picture = RenderTexture::create(int(size.width), int(size.height));
    Vec2 onStage = level->getPosition();
    // Moved into a picture of its own size, the level can be checked with pixel coordinates that
    // match its own points. The stage position is put back after drawing.
    level->setPosition(size.width / 2, size.height / 2);
    picture->begin();
    picture->visit(level);
    picture->end();
    level->setPosition(onStage);
    Image* image = picture->newImage(false);  // rows bottom first: row y is y points up
    // Four bytes a pixel: on the 347 wide mask, (140, 180) starts at byte (180 * 347 + 140) * 4 =
    // 250400. Index 0 is red, 2 blue, 3 alpha.
    auto pixel = [&](int x, int y) { return image->getData() + (y * image->getWidth() + x) * 4; };
    EXPECT_EQ(pixel(140, 180)[2], 255);  // the new drink
    EXPECT_EQ(pixel(140, 180)[0], 0);
    // 80 points left of the new sprite's position, and so clear of its 40 point width.
    EXPECT_EQ(pixel(60, 180)[3], 255);   // the old drink, inside the jar
    EXPECT_GT(pixel(60, 180)[0], 200);
    EXPECT_EQ(pixel(300, 30)[3], 0);     // outside the jar nothing shows
    image->release();

    // The level moves the new drink now.
    level->resumAction();
    EXPECT_NE(fresh->getActionByTag(9876), nullptr);
    EXPECT_EQ(old->getActionByTag(9876), nullptr);
}

TEST_F(ShadeSpriteTest, MaskVariantClipsTheOtherWayAndLiftsTheMask) {
    ShadeMaskSprite* level = ShadeMaskSprite::create(kMilk, kJarMask);
    ASSERT_NE(level, nullptr);
    layer->addChild(level);
    EXPECT_TRUE(level->getClipper()->isInverted());
    // Without a call of setDistance the travel is the height of the drink.
    EXPECT_EQ(level->getDistance(), 397);
    level->setDistance(100);
    level->setSpeed(50);
    level->levelEndCallback = [this](ShadeSprite*) { ++endReports; };

    level->resumAction();
    // 1 s at 50 points per second lifts the mask halfway; the second run of 61 frames covers the
    // other 50.
    h.step(kFramesPerSecond + 1);
    level->pasuAction();
    EXPECT_NEAR(level->getMaskSprite()->getPositionY(), 50, 0.01);
    level->resumAction();
    h.step(kFramesPerSecond + 1);
    EXPECT_EQ(endReports, 1);
    EXPECT_FLOAT_EQ(level->getMaskSprite()->getPositionY(), 100);
    // Here the mask travels and the drink stays where it was.
    EXPECT_EQ(level->getSrcSprite()->getPositionY(), 0);
}

TEST_F(ShadeSpriteTest, MissingPictureGivesNothing) {
    EXPECT_EQ(ShadeSprite::create("no/such.png", kJarMask, {}, {}, kShadeActionUp), nullptr);
    EXPECT_EQ(ShadeSprite::create(kMilk, "no/such.png", {}, {}, kShadeActionUp), nullptr);
    EXPECT_EQ(ShadeMaskSprite::create(kMilk, "no/such.png"), nullptr);
}

}  // namespace
