#include <gtest/gtest.h>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "steps/EatSprite.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "render/TextureCache.h"

using namespace engine;

namespace {

constexpr const char* kBiteSound = "sound/new/eat.mp3";

// Food on a plain layer of a running scene, on a 640 × 960 frame.
class EatSpriteTest : public ::testing::Test {
protected:
    EatSpriteTest() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        AudioEngine::destroyInstance();
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        h.run(scene);
    }
    ~EatSpriteTest() override {
        TextureCache::getInstance()->removeAllTextures();
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }

    // An opaque square of food, `side` points wide, centred on `at`.
    static Sprite* food(Vec2 at, int side = 100) {
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(test::solidImage(side, side, {200, 120, 40, 255})));
        sprite->setPosition(at);
        return sprite;
    }
    EatSprite* addBites(std::initializer_list<Sprite*> pictures, int z = 0) {
        EatSprite* bites = EatSprite::create();
        for (Sprite* picture : pictures) bites->addSprite(picture);
        layer->addChild(bites, z);
        return bites;
    }
    // The alpha the layer shows at each point.
    std::vector<int> alphaAt(std::initializer_list<Vec2> points) {
        RenderTexture* target = RenderTexture::create(640, 960);
        target->begin();
        target->visit(layer);
        target->end();
        Image* image = target->newImage(false);  // rows bottom first
        std::vector<int> alphas;
        for (const Vec2& p : points) alphas.push_back(image->getData()[(int(p.y) * 640 + int(p.x)) * 4 + 3]);
        image->release();
        return alphas;
    }
    size_t bitesHeard() const {
        size_t n = 0;
        for (const AudioRecord& r : AudioEngine::getInstance()->getTrace())
            n += r.kind == AudioRecord::Kind::PlayEffect && r.path == kBiteSound;
        return n;
    }

    test::Harness h;
    Layer* layer = nullptr;
};

// One tap is one bite: a hole at the release point in every picture of the node that the bite
// covers, and nowhere else.
TEST_F(EatSpriteTest, ATapReleasedOnFoodBitesOneHoleThroughEveryPictureItCovers) {
    Sprite* cookie = food({200, 300});
    Sprite* candy = food({270, 300});  // overlaps the cookie from x 220 to 250
    EatSprite* bites = addBites({cookie, candy});
    EXPECT_TRUE(bites->isInverted());
    EXPECT_FLOAT_EQ(bites->getAlphaThreshold(), 0.05f);
    EXPECT_EQ(bites->getStencil(), bites->getStencilLayer());
    EXPECT_EQ(cookie->getParent(), bites);
    EXPECT_EQ(alphaAt({{235, 300}, {200, 300}, {300, 300}}), (std::vector<int>{255, 255, 255}));

    h.tap({235, 300});
    ASSERT_EQ(bites->getStencilLayer()->getChildrenCount(), 1u);
    Node* bite = bites->getStencilLayer()->getChildren().front();
    EXPECT_EQ(bite->getPosition(), Vec2(235, 300));
    EXPECT_NE(bite->getDescriptionPicture().find("eat.png"), std::string::npos);
    EXPECT_EQ(bitesHeard(), 1u);
    h.step();
    // Both pictures are open under the bite; their far sides are whole.
    EXPECT_EQ(alphaAt({{235, 300}, {225, 300}, {245, 300}, {160, 300}, {310, 300}}),
              (std::vector<int>{0, 0, 0, 255, 255}));
}

// Taps away from the food, touches released off it and cancelled touches bite nothing; the node
// never hides a touch from what lies behind it, so food of two nodes under one tap is bitten in
// both.
TEST_F(EatSpriteTest, OnlyReleasesOnFoodBiteAndTheTouchGoesOnToWhatLiesBehind) {
    int behind = 0;
    auto* catcher = EventListenerTouchOneByOne::create();
    catcher->onTouchBegan = [&behind](Touch*, Event*) { return ++behind, false; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(catcher, 1);

    EatSprite* back = addBites({food({200, 300})}, 0);
    EatSprite* front = addBites({food({240, 300})}, 1);

    h.tap({500, 700});
    h.touchDown(0, {200, 300});
    h.touchUp(0, {500, 700});
    h.touchDown(0, {200, 300});
    h.touchCancel(0);
    EXPECT_EQ(back->getStencilLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(bitesHeard(), 0u);
    EXPECT_EQ(behind, 3);

    h.tap({220, 300});
    EXPECT_EQ(back->getStencilLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(front->getStencilLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(bitesHeard(), 2u);
    EXPECT_EQ(behind, 4);
    Director::getInstance()->getEventDispatcher()->removeEventListener(catcher);
}

// The listener is made once, off while the node is off stage and on again when it comes back.
TEST_F(EatSpriteTest, TheListenerFollowsTheNodeOnAndOffStage) {
    EatSprite* bites = addBites({food({200, 300})});
    EventListenerTouchOneByOne* listener = bites->getTouchListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(listener->isSwallowTouches());

    RefPtr<EatSprite> kept(bites);
    bites->removeFromParent();
    h.tap({200, 300});
    EXPECT_EQ(bites->getStencilLayer()->getChildrenCount(), 0u);

    layer->addChild(bites);
    EXPECT_EQ(bites->getTouchListener(), listener);
    h.tap({200, 300});
    EXPECT_EQ(bites->getStencilLayer()->getChildrenCount(), 1u);
}

}  // namespace
