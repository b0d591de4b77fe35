#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"
#include "scene/Layer.h"
#include "steps/Fruit.h"
#include "steps/FruitSprite.h"
#include "steps/KnifeSprite.h"
#include "support/Harness.h"

namespace cuttingtest {

using engine::Vec2;
using namespaceVb::VbVisibleRect;

// The cutting screen's board area, the knife's resting point and its blade point.
constexpr float kBoardRect[4] = {114, 143, 515, 258};
constexpr Vec2 kKnifeRest{371.5f, 322};
constexpr Vec2 kBladeAnchor{0.078947365f, 0.7705882f};

// A screen shown through the scene controller (the wash particle goes to its scene) on a tall
// 640 × 1136 frame, so that screen points lie 88 points above design points.
class CuttingTest : public ::testing::Test {
protected:
    static constexpr float kOffsetY = 88;

    CuttingTest() : h({640, 1136}, {640, 1136}) {
        engine::FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        VbVisibleRect::setupVisibleRect({640, 1136}, {640, 960});
        engine::AudioEngine::destroyInstance();
        GameControl::getInstance()->reset();
        scene = BaseScene::create(nullptr);
        screen = engine::Layer::create();
        scene->addChild(screen);
        GameControl::getInstance()->setNextScene(scene);
        GameControl::getInstance()->change(false, false);
        h.step();
        FruitSprite::lockWash = false;
    }
    ~CuttingTest() override {
        GameControl::getInstance()->reset();
        VbVisibleRect::setupVisibleRect({640, 960}, {640, 960});
        engine::AudioEngine::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    static Vec2 real(const Vec2& design) { return VbVisibleRect::getRealPoint(design); }

    // A fruit of the kind at its desk point, set up as the cutting screen sets it up.
    FruitSprite* addFruit(const std::string& kind, size_t desk = 0) {
        Fruit* catalogue = Fruit::getInstance();
        FruitSprite* fruit = FruitSprite::create(catalogue->getFruitPath(kind));
        fruit->setOnBoardVec(catalogue->getOnBoardPos(kind));
        fruit->setName(kind);
        fruit->setRect(VbVisibleRect::getRealRect(kBoardRect[0], kBoardRect[1], kBoardRect[2], kBoardRect[3]));
        fruit->setCutPos(catalogue->getCutPos(kind));
        fruit->setPosition(real(catalogue->getOndeskPos(kind).at(desk)));
        fruit->savePosition();
        screen->addChild(fruit, 4 + int(desk));
        return fruit;
    }

    KnifeSprite* addKnife(float cutSpeed, const char* picture = "image_ld/normal_cutter.png") {
        KnifeSprite* knife = KnifeSprite::create(picture);
        knife->setCutSpeed(cutSpeed);
        knife->setAnchorPoint(kBladeAnchor);
        knife->setPosition(real(kKnifeRest));
        knife->savePosition();
        screen->addChild(knife, 5);
        return knife;
    }

    // The screen's answer to a fruit dropped on the board: the knife takes it.
    void giveDroppedFruitTo(FruitSprite* fruit, KnifeSprite* knife) {
        fruit->endedCallback = [knife](EventSprite* sprite, int, engine::Touch*) {
            knife->setCurrentFruit(static_cast<FruitSprite*>(sprite));
        };
    }

    // Drags the fruit by its centre to `to` and lets go.
    void drag(FruitSprite* fruit, const Vec2& to, int finger = 0) {
        h.touchDown(finger, fruit->getPosition());
        h.touchMove(finger, to);
        h.touchUp(finger, to);
    }
    void dropOnBoard(FruitSprite* fruit) { drag(fruit, real(fruit->getOnBoardVec())); }

    // A finger on the knife's handle side moves `fraction` of the current stroke in four moves,
    // then (with `lift`) lets go where it is.
    void stroke(KnifeSprite* knife, float fraction, bool lift = true) {
        Vec2 at = knife->getPosition() + Vec2(30, 0);
        const Vec2 step = (knife->getEndVec() - knife->getStartVec()) * (fraction / 4);
        h.touchDown(0, at);
        for (int i = 0; i < 4; ++i) h.touchMove(0, at = at + step);
        if (lift) h.touchUp(0, at);
    }

    int effectsPlayed(const std::string& path) const {
        int count = 0;
        for (const engine::AudioRecord& r : engine::AudioEngine::getInstance()->getTrace())
            count += r.kind == engine::AudioRecord::Kind::PlayEffect && r.path == path;
        return count;
    }

    engine::test::Harness h;
    BaseScene* scene = nullptr;
    engine::Layer* screen = nullptr;
};

}  // namespace cuttingtest
