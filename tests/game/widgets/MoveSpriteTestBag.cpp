#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "widgets/TranslatnMoveSprite.h"

using namespace engine;

namespace {

class PixelExactBag : public ::testing::Test {
protected:
    PixelExactBag() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        h.run(scene);
    }

    // The piping bag (200 × 300, transparent around its body) centred at (320, 480): its
    // picture's origin lies at (220, 330).
    TranslatnMoveSprite* addBag() {
        TranslatnMoveSprite* bag = TranslatnMoveSprite::createWithNocache("image_ld/normal_bag.png");
        bag->setPosition(320, 480);
        bag->beganCallback = [this](EventSprite*, int, Touch*) {
            reports += 'B';
            return true;
        };
        bag->movedCallback = [this](EventSprite*, int, Touch*) { reports += 'M'; };
        bag->endedCallback = [this](EventSprite*, int, Touch*) { reports += 'E'; };
        bag->endedOutsideCallback = [this](EventSprite*, int, Touch*) { reports += 'O'; };
        layer->addChild(bag, 7);
        return bag;
    }

    test::Harness h;
    Layer* layer = nullptr;
    std::string reports;
};

TEST_F(PixelExactBag, RefusesATransparentPixelButKeepsTheLift) {
    TranslatnMoveSprite* bag = addBag();
    const Vec2 besideTheBody{400, 360};  // (180, 30) of the picture, below the body

    h.touchDown(0, besideTheBody);
    EXPECT_EQ(reports, "B");
    EXPECT_EQ(bag->getLocalZOrder(), MoveSprite::kLiftedZOrder);
    EXPECT_TRUE(h.log().contains("float o== 0"));
    h.touchMove(0, {420, 380});
    h.touchUp(0, {420, 380});
    EXPECT_EQ(reports, "B");
    EXPECT_EQ(bag->getPosition(), Vec2(320, 480));
}

TEST_F(PixelExactBag, TakesItsBodyAndIsDragged) {
    TranslatnMoveSprite* bag = addBag();
    h.touchDown(0, {320, 480});
    h.touchMove(0, {340, 500});
    h.touchUp(0, {340, 500});
    EXPECT_EQ(reports, "BME");
    EXPECT_EQ(bag->getPosition(), Vec2(340, 500));
    // The test draws the bag elsewhere for a moment and puts it back as it was.
    EXPECT_EQ(bag->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// 20 × 20, opaque only over the square x 5–15, y 5–15 (y up).
Texture2D* squareTexture() {
    std::vector<uint8_t> rgba(20 * 20 * 4, 0);
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 20; ++col) {
            int y = 19 - row;
            if (col >= 5 && col < 15 && y >= 5 && y < 15) {
                uint8_t* p = &rgba[(row * 20 + col) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }
    Image* image = new Image();
    image->initWithRawData(rgba.data(), 20, 20, true);
    Texture2D* texture = Texture2D::createWithImage(image);
    image->release();
    return texture;
}

// The reading is the top-left pixel of a 6 × 6 picture centred on the point: the square of
// the sprite from (x − 3, y + 2) to (x − 2, y + 3), up and to the left of the finger.
TEST_F(PixelExactBag, ReadsThePixelUpAndLeftOfThePoint) {
    struct Probe {
        Vec2 point;
        float alpha;
    };
    const Probe probes[] = {
        {{10, 10}, 255},  // inside, and so is the square read
        {{6, 10}, 0},     // the point is opaque, the square read lies left of the edge
        {{10, 14}, 0},    // the point is opaque, the square read lies above the edge
        {{17, 3}, 255},   // the point is transparent, the square read is opaque
    };
    TranslatnMoveSprite* sprite = TranslatnMoveSprite::createWithTex(squareTexture());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    layer->addChild(sprite);
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.point.x << ", " << probe.point.y);
        h.log().clear();
        EXPECT_EQ(sprite->getPixelAt(probe.point), probe.alpha);
        EXPECT_TRUE(h.log().contains("float o== " + std::to_string(int(probe.alpha))));
    }
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 100));
}

}  // namespace
