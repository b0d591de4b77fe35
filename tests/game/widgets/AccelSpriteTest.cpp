/*
 * Feeds accelerometer readings to a carton sprite and checks its rotation, its callback and the
 * hint that shows the player how to tilt. A reading passes from the harness to the sprite, which
 * logs the angle, then turns and reports only if the angle is in range. Hints are added to the
 * running scene and not to the sprite's own layer, so the fixture must bring a scene on stage
 * through the controller before a test switches a sprite on.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Harness.h"
#include "director/Device.h"
#include "event/Acceleration.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "platform/FileUtils.h"
#include "scene/Layer.h"
#include "widgets/AccelSprite.h"

using namespace engine;

namespace {

constexpr const char* kCarton = "image_ld/milk0.png";

// A screen shown through the scene controller, as the game shows them, so that the tilt hint
// has a running scene to go to; the accelerometer is on.
class AccelSpriteTest : public ::testing::Test {
protected:
    // The controller is shared between tests, so it is reset before this scene is handed over. The
    // step after change() lets the scene become the running one.
    AccelSpriteTest() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        GameControl::getInstance()->reset();
        scene = BaseScene::create(nullptr);
        layer = Layer::create();
        scene->addChild(layer);
        GameControl::getInstance()->setNextScene(scene);
        GameControl::getInstance()->change(false, false);
        h.step();
        Device::setAccelerometerEnabled(true);
    }
    // Runs before the members are destroyed, so the controller lets go of the scene while the
    // harness still exists.
    ~AccelSpriteTest() override { GameControl::getInstance()->reset(); }

    AccelSprite* addCarton() {
        AccelSprite* carton = AccelSprite::create(kCarton);
        carton->setPosition(320, 480);
        carton->tiltCallback = [this](AccelSprite*, Acceleration* a) {
            ++tilts;
            lastTiltX = a->x;
        };
        layer->addChild(carton);
        return carton;
    }

    // Looks at the scene's direct children, where hints are put; each match adds 1.
    int hintCount() const {
        int count = 0;
        for (Node* child : scene->getChildren()) count += child->getTag() == AccelSprite::kTiltHintTag;
        return count;
    }

    test::Harness h;
    BaseScene* scene = nullptr;
    Layer* layer = nullptr;
    int tilts = 0;
    double lastTiltX = 0;
};

TEST_F(AccelSpriteTest, TurnsToNinetyTimesXStrictlyBetweenMinusNinetyAndZero) {
    struct Reading {
        double x;
        const char* logged;
        float rotation;  // from -10
        bool turned;
    };
    // The angle is 90 * x: -0.5 gives -45 and turns the carton, while 0 and -1 land on the
    // excluded ends, 0 and -90. The carton starts each reading at -10, an angle none of them
    // produces, so an ignored reading is recognisable. The log line is expected in both cases.
    const Reading readings[] = {
        {0, "======= rote = 0.000000", -10, false},
        {-0.5, "======= rote = -45.000000", -45, true},
        {-1, "======= rote = -90.000000", -10, false},
        {0.3, "======= rote = 27.000000", -10, false},
        {-0.999, "======= rote = -89.910000", -89.91f, true},
    };
    AccelSprite* carton = addCarton();
    carton->setAccelEnable(true);
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.x);
        carton->setRotation(-10);
        tilts = 0;
        h.log().clear();
        h.tilt(r.x, 0, -0.8);
        EXPECT_EQ(h.log().count(r.logged), 1u);
        EXPECT_FLOAT_EQ(carton->getRotation(), r.rotation);
        EXPECT_EQ(tilts, r.turned ? 1 : 0);
        if (r.turned) {
            EXPECT_EQ(lastTiltX, r.x);
        }
    }
}

TEST_F(AccelSpriteTest, FollowsTheTiltOnlyOnStageAndSwitchedOn) {
    AccelSprite* carton = AccelSprite::create(kCarton);
    // Keeps the carton alive while it is off the layer; the release at the end balances it.
    carton->retain();
    carton->setAccelEnable(true);  // before its listener exists: taken up at the entrance
    layer->addChild(carton);
    h.tilt(-0.5, 0, -0.8);
    EXPECT_FLOAT_EQ(carton->getRotation(), -45);

    carton->setAccelEnable(false);
    h.log().clear();
    h.tilt(-0.2, 0, -0.8);
    // The missing log line shows that the reading did not reach the carton at all, which the
    // unchanged angle alone would not prove.
    EXPECT_FALSE(h.log().contains("======= rote = -18.000000"));
    EXPECT_FLOAT_EQ(carton->getRotation(), -45);

    carton->setAccelEnable(true);
    carton->removeFromParent();
    h.tilt(-0.2, 0, -0.8);
    EXPECT_FALSE(h.log().contains("======= rote = -18.000000"));
    layer->addChild(carton);
    // Switching on outlasts the removal: back on the layer, the carton follows again without
    // another setAccelEnable, to 90 * -0.2 = -18.
    h.tilt(-0.2, 0, -0.8);
    EXPECT_FLOAT_EQ(carton->getRotation(), -18);
    carton->release();
}

TEST_F(AccelSpriteTest, HintRocksInTheMiddleAndOneComesPerSwitchOn) {
    AccelSprite* carton = addCarton();
    carton->setAccelEnable(true);
    Node* hint = scene->getChildByTag(AccelSprite::kTiltHintTag);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getLocalZOrder(), 20);
    EXPECT_EQ(hint->getPosition(), Vec2(320, 480));

    h.step(16);  // the cycle's first frame, then 0.25 s of its first swing to -30
    EXPECT_TRUE(hint->isVisible());
    EXPECT_NEAR(hint->getRotation(), -15, 0.1);
    h.step(63);  // 1.3 s: resting hidden
    EXPECT_FALSE(hint->isVisible());
    h.step(90);  // 2.8 s: the next cycle
    EXPECT_TRUE(hint->isVisible());

    // Switching on a carton that is already on adds a second hint, and a switch off takes away
    // one, so the calls have to be paired. The hint pointer is not used from here on, as its node
    // may be the one removed.
    carton->setAccelEnable(true);
    EXPECT_EQ(hintCount(), 2);
    carton->setAccelEnable(false);
    EXPECT_EQ(hintCount(), 1);
    carton->setAccelEnable(false);
    EXPECT_EQ(hintCount(), 0);
}

}  // namespace
