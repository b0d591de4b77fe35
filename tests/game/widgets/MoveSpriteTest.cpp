#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "platform/FileUtils.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "widgets/MoveSprite.h"

using namespace engine;

namespace {

// The bowl of the ingredients screen: 260 × 150, so at (200, 300) it covers x 70–330, y 225–375.
constexpr const char* kBowl = "image_ld/bowl0.png";
const Vec2 kHome{200, 300};
constexpr int kHomeZ = 3;

class MoveSpriteFixture {
protected:
    MoveSpriteFixture() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        h.run(scene);
    }

    // A bowl at home on the screen, its reports written into `reports` as B, M, E, O.
    MoveSprite* addBowl(MoveSpriteType type, const Rect& limit) {
        MoveSprite* sprite = MoveSprite::create(kBowl);
        sprite->setPosition(kHome);
        sprite->setMoveType(type);
        sprite->setRect(limit);
        sprite->savePosition();
        sprite->beganCallback = [this](EventSprite*, int, Touch*) {
            reports += 'B';
            return true;
        };
        sprite->movedCallback = [this](EventSprite*, int, Touch*) { reports += 'M'; };
        sprite->endedCallback = [this](EventSprite*, int, Touch*) { reports += 'E'; };
        sprite->endedOutsideCallback = [this](EventSprite*, int, Touch*) { reports += 'O'; };
        layer->addChild(sprite, kHomeZ);
        return sprite;
    }

    test::Harness h;
    Layer* layer = nullptr;
    std::string reports;
};

struct DragCase {
    const char* name;
    MoveSpriteType type;
    Rect limit;
    std::vector<Vec2> moves;
    Vec2 release;
    bool cancel;
    bool lockMove;  // set by the screen when the touch is taken
    const char* reports;
    Vec2 restsAt;
    int restZ;
};

const DragCase kDrags[] = {
    {"BackDroppedInside", kMoveTypeBack, {350, 350, 200, 200}, {{250, 320}, {420, 420}}, {420, 420}, false, false,
     "BMME", {420, 420}, MoveSprite::kLiftedZOrder},
    {"BackDroppedOutside", kMoveTypeBack, {350, 350, 200, 200}, {{250, 320}}, {250, 320}, false, false, "BMO", kHome,
     kHomeZ},
    {"BackWithoutLimitRect", kMoveTypeBack, {}, {{250, 320}, {420, 420}}, {420, 420}, false, false, "BMMO", kHome,
     kHomeZ},
    {"Free", kMoveTypeFree, {}, {{250, 320}, {420, 420}}, {420, 420}, false, false, "BMME", {420, 420},
     MoveSprite::kLiftedZOrder},
    {"FreeReleasedOffTheSprite", kMoveTypeFree, {}, {{250, 320}}, {600, 900}, false, false, "BMO", {250, 320},
     MoveSprite::kLiftedZOrder},
    {"UnknownTypeIsFree", MoveSpriteType(7), {}, {{250, 320}}, {250, 320}, false, false, "BME", {250, 320},
     MoveSprite::kLiftedZOrder},
    // x 100–300: the second move would take the centre to x 350 and is refused.
    {"LimitStopsAtTheEdge", kMoveTypeLimit, {100, 200, 200, 200}, {{250, 350}, {350, 350}}, {350, 350}, false, false,
     "BME", {250, 350}, MoveSprite::kLiftedZOrder},
    {"LimitReleasedOffTheSprite", kMoveTypeLimit, {100, 200, 200, 200}, {{250, 350}, {450, 350}}, {450, 350}, false,
     false, "BMO", {250, 350}, MoveSprite::kLiftedZOrder},
    {"CancelledFliesBack", kMoveTypeFree, {}, {{250, 320}}, {}, true, false, "BMO", kHome, kHomeZ},
    {"LockedMovesNeitherDragNorReport", kMoveTypeFree, {}, {{250, 320}}, {250, 320}, false, true, "BE", kHome,
     MoveSprite::kLiftedZOrder},
};

class MoveSpriteDrag : public MoveSpriteFixture, public ::testing::TestWithParam<DragCase> {};

TEST_P(MoveSpriteDrag, ReportsAndRestsByMoveType) {
    const DragCase& c = GetParam();
    MoveSprite* sprite = addBowl(c.type, c.limit);
    if (c.lockMove) {
        sprite->beganCallback = [&](EventSprite* s, int, Touch*) {
            reports += 'B';
            s->setLockMove(true);
            return true;
        };
    }

    h.touchDown(0, kHome);
    EXPECT_EQ(sprite->getLocalZOrder(), MoveSprite::kLiftedZOrder);
    for (const Vec2& point : c.moves) h.touchMove(0, point);
    if (c.cancel) {
        h.touchCancel(0);
    } else {
        h.touchUp(0, c.release);
    }
    EXPECT_EQ(reports, c.reports);

    h.advance(0.5);
    EXPECT_TRUE(sprite->getPosition().fuzzyEquals(c.restsAt, 0.01f))
        << sprite->getPosition().x << ", " << sprite->getPosition().y;
    EXPECT_EQ(sprite->getLocalZOrder(), c.restZ);
    EXPECT_TRUE(sprite->isCanMove());
    EXPECT_FALSE(sprite->isLockMove());
}

INSTANTIATE_TEST_SUITE_P(MoveSprite, MoveSpriteDrag, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

class MoveSpriteTest : public MoveSpriteFixture, public ::testing::Test {};

TEST_F(MoveSpriteTest, FliesBackTaggedRefusingTouchesUntilHome) {
    MoveSprite* sprite = addBowl(kMoveTypeBack, {});
    h.touchDown(0, kHome);
    h.touchMove(0, {260, 330});
    h.touchUp(0, {260, 330});
    // Ended-outside comes while the bowl still stands where it was dropped.
    EXPECT_EQ(reports, "BMO");
    EXPECT_EQ(sprite->getPosition(), Vec2(260, 330));
    ASSERT_NE(sprite->getActionByTag(98765), nullptr);
    EXPECT_EQ(moveBackActionTag, 98765);

    h.step(2);
    EXPECT_FALSE(sprite->isCanMove());
    h.touchDown(0, sprite->getPosition());
    h.touchUp(0, sprite->getPosition());
    EXPECT_EQ(reports, "BMO");

    h.advance(0.25);
    EXPECT_EQ(sprite->getPosition(), kHome);
    EXPECT_EQ(sprite->getLocalZOrder(), kHomeZ);
    h.touchDown(0, kHome);
    h.touchUp(0, kHome);
    EXPECT_EQ(reports, "BMOBO");
}

TEST_F(MoveSpriteTest, GoesBackToTheZOrderOfBeforeItsFirstLift) {
    MoveSprite* sprite = addBowl(kMoveTypeFree, {});
    h.tap(kHome);
    EXPECT_EQ(sprite->getLocalZOrder(), MoveSprite::kLiftedZOrder);  // stays lifted after a drop
    layer->reorderChild(sprite, 7);

    h.touchDown(0, kHome);
    EXPECT_EQ(sprite->getLocalZOrder(), MoveSprite::kLiftedZOrder);
    h.touchCancel(0);
    h.advance(0.5);
    EXPECT_EQ(sprite->getSavedZOrder(), kHomeZ);
    EXPECT_EQ(sprite->getLocalZOrder(), kHomeZ);
}

TEST_F(MoveSpriteTest, ASecondFlyBackStartsAgainFromWhereItIs) {
    MoveSprite* sprite = addBowl(kMoveTypeFree, {});
    sprite->setPosition(400, 300);
    sprite->moveBack();
    h.step(7);  // 0.1 s into the flight: half-way
    EXPECT_NEAR(sprite->getPositionX(), 300, 0.5f);

    sprite->moveBack();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    h.step(7);
    EXPECT_NEAR(sprite->getPositionX(), 250, 0.5f);
    h.step(6);
    EXPECT_EQ(sprite->getPosition(), kHome);
    EXPECT_TRUE(sprite->isCanMove());
}

TEST_F(MoveSpriteTest, HotSpotFollowsScaleInTheWorldButNotWhenPlaced) {
    layer->setPosition(50, 0);
    MoveSprite* sprite = addBowl(kMoveTypeBack, {});
    sprite->setScale(2);
    sprite->setTargetAnPoint({0.1f, 0.1f});

    // (26, 15) of the bowl, 104 and 60 points from its anchor, doubled.
    EXPECT_TRUE(sprite->getTargetPoint().fuzzyEquals({42, 180}, 0.01f));
    EXPECT_TRUE(sprite->getTargetPoint(kHome).fuzzyEquals({146, 240}, 0.01f));

    sprite->setRect({0, 0, 42, 180});
    EXPECT_TRUE(sprite->isInLimitRect());
    sprite->setRect({0, 0, 41.9f, 180});
    EXPECT_FALSE(sprite->isInLimitRect());

    sprite->setPositionWithTarget({246, 340});
    EXPECT_TRUE(sprite->getPosition().fuzzyEquals({300, 400}, 0.01f));
}

// An ingredient dropped on the jar leaves the screen from its own report, which may drop the last
// reference to it, even while its fly-back has just been started.
TEST_F(MoveSpriteTest, AScreenMayRemoveTheSpriteFromItsOwnReport) {
    struct Case {
        const char* name;
        MoveSpriteType type;
        bool cancel;
    };
    for (const Case& c : {Case{"dropped, stays", kMoveTypeFree, false}, Case{"dropped, flies back", kMoveTypeBack, false},
                          Case{"cancelled, flies back", kMoveTypeFree, true}}) {
        MoveSprite* sprite = addBowl(c.type, {});
        auto leave = [](EventSprite* s, int, Touch*) { s->removeFromParent(); };
        sprite->endedCallback = leave;
        sprite->endedOutsideCallback = leave;
        h.step();  // the layer now holds the only reference
        ASSERT_EQ(sprite->getReferenceCount(), 1u) << c.name;
        h.touchDown(0, kHome);
        h.touchMove(0, {260, 330});
        if (c.cancel) {
            h.touchCancel(0);
        } else {
            h.touchUp(0, {260, 330});
        }
        EXPECT_EQ(layer->getChildrenCount(), 0u) << c.name;
        h.advance(0.3);
    }
}

TEST_F(MoveSpriteTest, MissingPictureGivesNothing) {
    EXPECT_EQ(MoveSprite::create("no/such.png"), nullptr);
    EXPECT_EQ(MoveSprite::createWithNoCache("no/such.png"), nullptr);
}

}  // namespace
