#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IngredientsTestSupport.h"
#include "platform/AudioEngine.h"
#include "render/TextureCache.h"
#include "scene/ClippingNode.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "widgets/AccelSprite.h"
#include "widgets/ScaleButton.h"
#include "widgets/ShadeSprite.h"

using namespace engine;
using namespace ingredientstest;

namespace {

constexpr const char* kBlendSound = "sound/blending.mp3";
constexpr const char* kPourSound = "sound/add water.mp3";
constexpr const char* kDoneSound = "sound/success_stars.mp3";
constexpr int kVanillaFlavor = 0;

// The ingredients screen with a blender chosen and the jar in; `blend()` then starts the
// blending step the way the last ingredient step does.
class Blending : public IngredientsScreen {
protected:
    void start(Vec2 blenderAt = kNormalBlenderAt) {
        screen->recordStep("ingredient", &ran);
        screen->setSteps({"ingredient", "showBlend2"});
        settle();
        chooseBlender(blenderAt);
    }
    void blend() { screen->showNextAdd(); }
    // The blender has come in and the lid is on: the switch is live.
    void ready() { h.advance(1.5); }

    // The screen's children showing the picture.
    std::vector<Sprite*> showing(const std::string& picture) const {
        std::vector<Sprite*> found;
        for (Sprite* sprite : childrenOf<Sprite>())
            if (sprite->getDescriptionPicture() == picture) found.push_back(sprite);
        return found;
    }
    Sprite* shown(const std::string& picture) const {
        std::vector<Sprite*> found = showing(picture);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // The blender base is the screen's sprite that carries the on switch.
    Sprite* base() const {
        for (Sprite* sprite : childrenOf<Sprite>())
            for (Node* child : sprite->getChildren())
                if (dynamic_cast<ScaleButton*>(child)) return sprite;
        return nullptr;
    }
    ScaleButton* onSwitch() const {
        Sprite* found = base();
        if (!found) return nullptr;
        for (Node* child : found->getChildren())
            if (auto* button = dynamic_cast<ScaleButton*>(child)) return button;
        return nullptr;
    }
    Sprite* arrow() const {
        ScaleButton* button = onSwitch();
        return button && !button->getChildren().empty() ? dynamic_cast<Sprite*>(button->getChildren().front()) : nullptr;
    }
    static Vec2 worldOf(const Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    void press() { h.touchDown(0, worldOf(onSwitch())); }
    void release() { h.touchUp(0, worldOf(onSwitch())); }
    void hold(double seconds) {
        press();
        h.advance(seconds);
        release();
    }
    // Held through all eleven ticks; the blended drink has faded in and the cup has arrived.
    void blendAndBringTheCup() {
        hold(3.35);
        h.advance(2.1);
    }
    std::vector<std::string> picturesOnTheDrink() const {
        std::vector<std::string> pictures;
        for (Node* child : screen->getJarLiquid()->getSrcSprite()->getChildren())
            pictures.push_back(child->getDescriptionPicture());
        return pictures;
    }
    bool looping(const std::string& path) const {
        const AudioEngine* audio = AudioEngine::getInstance();
        for (const AudioRecord& r : audio->getTrace())
            if (r.kind == AudioRecord::Kind::PlayEffect && r.loop && r.path == path && audio->isEffectPlaying(r.id))
                return true;
        return false;
    }
    static void expectNear(Vec2 actual, Vec2 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
    }
    // The jar dragged by its middle and let go with its middle at `at`.
    void dropJarAt(Vec2 at) {
        AccelSprite* jar = screen->getJar();
        h.touchDown(0, worldOf(jar));
        h.touchMove(0, at);
        h.touchUp(0, at);
    }
    Sprite* cup() const { return shown("image_ld/cup0.png"); }

    std::vector<std::string> ran;
};

struct BlenderCase {
    const char* name;
    Vec2 chosen;
    // Tapped in the chooser opened again before the blending; none when at the origin.
    Vec2 changedTo;
    const char* base;
    const char* onSwitch;
    const char* lid;
};

class EachBlender : public Blending, public ::testing::WithParamInterface<BlenderCase> {};

// The tool button goes, the glass goes into the jar, the chosen blender's base comes in from the
// right under the jar, the jar moves onto it and the lid drops on; only then does the switch,
// with its arrow, come alive, and the blending caption shows.
TEST_P(EachBlender, TheBlenderComesInUnderTheJarAndTheLidDropsOn) {
    const BlenderCase& c = GetParam();
    start(c.chosen);
    if (c.changedTo != Vec2()) {
        h.tap(worldOf(screen->getToolButton()));
        h.advance(0.6);
        h.tap(c.changedTo);
        h.advance(0.6);
    }
    blend();
    EXPECT_FALSE(screen->getToolButton()->isVisible());
    AccelSprite* jar = screen->getJar();
    EXPECT_EQ(screen->glass()->getParent(), jar);
    expectAt(screen->glass(), Vec2(jar->getContentSize().width / 2, jar->getContentSize().height / 2), "glass");
    EXPECT_EQ(screen->glass()->getLocalZOrder(), 10);

    Sprite* blender = base();
    ASSERT_NE(blender, nullptr);
    EXPECT_EQ(blender->getDescriptionPicture(), c.base);
    EXPECT_EQ(blender->getLocalZOrder(), 3);
    EXPECT_TRUE(blender->isVisible());
    EXPECT_GT(worldOf(blender).x, 640);
    ScaleButton* button = onSwitch();
    EXPECT_EQ(button->getDescriptionPicture(), c.onSwitch);
    EXPECT_FALSE(button->isEnable());
    ASSERT_NE(arrow(), nullptr);
    EXPECT_FALSE(arrow()->isVisible());
    EXPECT_EQ(arrow()->getAnchorPoint(), Vec2(0.5f, 0));
    expectAt(arrow(), Vec2(button->getContentSize().width / 2, button->getContentSize().height), "arrow");

    h.advance(0.52);
    expectAt(jar, real({355.5f, 573.5f}), "jar on the base");
    h.advance(0.53);
    expectAt(blender, real({321, 259}), "base");
    expectNear(worldOf(button), real({321.5f, 248}), "switch");
    Sprite* lid = shown(c.lid);
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->getLocalZOrder(), 5);
    EXPECT_FALSE(button->isEnable());
    EXPECT_FALSE(screen->widget("make_txt2")->isVisible());

    h.advance(0.45);
    expectAt(lid, real({317.5f, 739}), "lid");
    EXPECT_TRUE(button->isEnable());
    EXPECT_TRUE(arrow()->isVisible());
    EXPECT_GT(arrow()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(screen->widget("make_txt2")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    AddStepBlend, EachBlender,
    ::testing::Values(BlenderCase{"normal", kNormalBlenderAt, {}, "image_ld/normal_blender.png",
                                  "image_ld/normal_on.png", "image_ld/normal_lid.png"},
                      BlenderCase{"special", kSpecialBlenderAt, {}, "image_ld/special_blender.png",
                                  "image_ld/special_on.png", "image_ld/special_lid.png"},
                      BlenderCase{"changedToSpecial", kNormalBlenderAt, kSpecialBlenderAt,
                                  "image_ld/special_blender.png", "image_ld/special_on.png",
                                  "image_ld/special_lid.png"}),
    [](const ::testing::TestParamInfo<BlenderCase>& info) { return std::string(info.param.name); });

// Holding the switch blends in stages counted over all presses: at the second tick everything
// that landed in the jar goes but the drink, and the crushed pieces and the ice scroll behind the
// glass; releasing freezes them and stops the sound, pressing again resumes both; at the eighth
// tick the ice changes, at the eleventh the switch goes dead and the blended drink fades in.
TEST_F(Blending, HoldingTheSwitchBlendsInStagesAndReleasingPauses) {
    start();
    screen->createMixLayer();
    ShadeSprite* level = screen->getJarLiquid();
    ASSERT_NE(level, nullptr);
    screen->getJarContent()->addChild(Sprite::create("image_ld/flavor/mint_ice.png"), 9);
    screen->getJarContent()->addChild(Sprite::create("image_ld/chocolate_sauce1.png"), 9);
    blend();
    ready();

    press();
    EXPECT_TRUE(looping(kBlendSound));
    EXPECT_FALSE(arrow()->isVisible());
    h.advance(0.35);
    release();
    EXPECT_FALSE(looping(kBlendSound));
    EXPECT_TRUE(arrow()->isVisible());
    EXPECT_EQ(screen->getJarContent()->getChildrenCount(), 3u);  // one tick so far

    hold(0.35);  // the second tick
    EXPECT_EQ(screen->getJarLiquid(), level);
    ASSERT_EQ(screen->getJarContent()->getChildrenCount(), 1u);
    EXPECT_EQ(screen->getJarContent()->getChildren().front(), level);
    EXPECT_EQ(level->getLocalZOrder(), 9);
    EXPECT_EQ(picturesOnTheDrink(),
              (std::vector<std::string>{"image_ld/flavor/mint_crash.png", "image_ld/flavor/mint_crash.png",
                                        "image_ld/flavor/mint_blendice0.png", "image_ld/flavor/mint_blendice0.png"}));
    const std::vector<Node*> scrolling = level->getSrcSprite()->getChildren();
    for (Node* picture : scrolling) EXPECT_EQ(picture->getAnchorPoint(), Vec2(0, 0.1f));

    // Released: frozen where they are.
    const Vec2 frozen = scrolling[0]->getPosition();
    h.advance(0.5);
    EXPECT_EQ(scrolling[0]->getPosition(), frozen);
    // Held again: the runner and its partner keep 340 points apart and go left.
    press();
    h.advance(0.2);
    EXPECT_LT(scrolling[0]->getPositionX(), frozen.x);
    EXPECT_NEAR(scrolling[1]->getPositionX() - scrolling[0]->getPositionX(), 340, 0.01);
    EXPECT_TRUE(looping(kBlendSound));
    h.advance(1.65);  // the eighth tick
    EXPECT_EQ(scrolling[2]->getDescriptionPicture(), "image_ld/flavor/mint_blendice1.png");
    EXPECT_EQ(scrolling[3]->getDescriptionPicture(), "image_ld/flavor/mint_blendice1.png");
    EXPECT_EQ(scrolling[0]->getDescriptionPicture(), "image_ld/flavor/mint_crash.png");

    h.advance(0.9);  // the eleventh tick: the switch is dead while still held
    ScaleButton* button = onSwitch();
    EXPECT_FALSE(button->isEnable());
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(arrow(), nullptr);
    Sprite* blended = level->getSrcSprite();
    EXPECT_EQ(blended->getDescriptionPicture(), "image_ld/flavor/mint_blendend.png");
    release();
    EXPECT_TRUE(looping(kBlendSound));  // the release no longer reaches the switch
    EXPECT_EQ(cup(), nullptr);

    h.advance(1.05);
    EXPECT_EQ(blended->getOpacity(), 255);
    EXPECT_EQ(level->getClipper()->getChildrenCount(), 1u);  // the old drink and its pictures are gone
    EXPECT_FALSE(looping(kBlendSound));
    EXPECT_TRUE(screen->widget("make_txt3")->isVisible());
    EXPECT_NE(cup(), nullptr);
}

// Eleven ticks need 3.3 s of holding in whole 0.3 s intervals per press: eleven presses of
// 0.35 s blend the drink, eleven of 0.25 s never even start it.
class PressLength : public Blending, public ::testing::WithParamInterface<double> {};

TEST_P(PressLength, OnlyWholeTicksOfAPressCount) {
    const double seconds = GetParam();
    start();
    blend();
    ready();
    for (int i = 0; i < 11; ++i) {
        hold(seconds);
        h.step();
    }
    h.advance(1.1);
    EXPECT_EQ(cup() != nullptr, seconds > 0.3);
    EXPECT_EQ(screen->getJarLiquid() != nullptr, seconds > 0.3);
}

INSTANTIATE_TEST_SUITE_P(AddStepBlend, PressLength, ::testing::Values(0.25, 0.35));

// Without milk the jar's drink is made at the second tick at its fixed height; a flavour
// without crushed pieces scrolls only its ice.
// The screen left while the switch is held: the blending sound stops with the screen.
TEST_F(Blending, LeavingTheScreenStopsItsLoopingSound) {
    start();
    blend();
    ready();
    press();
    h.advance(0.5);
    ASSERT_TRUE(looping(kBlendSound));
    GameControl::getInstance()->setNextScene(MyGameScene::create(nullptr));
    GameControl::getInstance()->change(false, false);
    h.step();
    EXPECT_FALSE(looping(kBlendSound));
    h.touchUp(0, {0, 0});
}

TEST_F(Blending, WithoutMilkOrCrushedPiecesTheDrinkIsMadeAtAFixedHeight) {
    Flavor::getInstance()->setFlavor(kVanillaFlavor);
    start();
    blend();
    ready();
    hold(0.65);
    ShadeSprite* level = screen->getJarLiquid();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getParent(), screen->getJarContent());
    EXPECT_EQ(level->getLocalZOrder(), 9);
    EXPECT_EQ(level->getPosition(), Vec2(173.5f, 188.5f));
    EXPECT_EQ(level->getActionType(), kShadeActionDown);
    EXPECT_EQ(level->getSrcSprite()->getPosition(), Vec2(0, -147));
    EXPECT_EQ(picturesOnTheDrink(), (std::vector<std::string>{"image_ld/flavor/vanilla_blendice0.png",
                                                              "image_ld/flavor/vanilla_blendice0.png"}));
}

// The cup slides in while the blender makes room; then the jar can be dragged: beside the cup
// it flies home, onto the cup it stands over it with tilting on; tilted past -44 degrees it
// pours for about 4 s, and when the cup is full the jar leaves and Next comes with the friends.
TEST_F(Blending, TheJarIsDraggedOntoTheCupAndTiltedToPour) {
    start();
    blend();
    ready();
    blendAndBringTheCup();
    Sprite* smallCup = cup();
    ASSERT_NE(smallCup, nullptr);
    EXPECT_EQ(smallCup->getLocalZOrder(), 4);
    expectAt(smallCup, real({200, 382.75f}), "cup");
    AccelSprite* jar = screen->getJar();
    const Vec2 home = real({355.5f + 150, 573.5f});
    expectAt(jar, home, "jar");
    expectAt(base(), real({321 + 150, 259}), "base");
    EXPECT_TRUE(jar->isEnable());
    const Rect box = smallCup->getBoundingBox();
    EXPECT_EQ(jar->getRect().origin, Vec2(box.origin.x, box.origin.y + 55));
    EXPECT_EQ(jar->getRect().size, Size(box.size.width, box.size.height + 75));
    Sprite* front = shown("image_ld/cup1.png");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getLocalZOrder(), 10);
    expectNear(worldOf(front), worldOf(smallCup), "cup front");
    Sprite* finger = shown("UI/public/finger.png");
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getLocalZOrder(), 100);
    ShadeSprite* cupLevel = screen->getCupLiquid();
    ASSERT_NE(cupLevel, nullptr);
    EXPECT_EQ(cupLevel->getParent(), smallCup);
    EXPECT_FALSE(cupLevel->isLevelRunning());
    h.advance(0.6);
    EXPECT_EQ(showing("image_ld/normal_lid.png").size(), 0u);

    dropJarAt(Vec2(box.getMaxX() + 60, box.getMidY()));
    h.advance(0.25);
    expectAt(jar, home, "jar flown home");

    dropJarAt(Vec2(box.getMidX(), box.getMidY()));
    expectAt(jar, real({450, 800}), "jar over the cup");
    EXPECT_EQ(jar->getLocalZOrder(), 9);
    EXPECT_FALSE(jar->isEnable());
    EXPECT_TRUE(jar->isAccelEnable());
    EXPECT_EQ(shown("UI/public/finger.png"), nullptr);

    h.tilt(-44.0 / 90, 0, -0.9);
    ASSERT_EQ(jar->getRotation(), -44.0f);
    EXPECT_TRUE(jar->isAccelEnable());
    h.tilt(-0.6, 0, -0.8);
    EXPECT_FALSE(jar->isAccelEnable());
    h.advance(0.25);
    EXPECT_EQ(jar->getRotation(), -100.0f);
    std::vector<ParticleSystem*> streams = childrenOf<ParticleSystem>();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0]->getLocalZOrder(), 9);
    EXPECT_EQ(streams[0]->getTexture(), TextureCache::getInstance()->addImage("image_ld/flavor/mint_drop.png"));
    expectNear(streams[0]->getPosition(), jar->convertToWorldSpace(Vec2(45, 130)), "stream");
    EXPECT_TRUE(looping(kPourSound));
    EXPECT_TRUE(cupLevel->isLevelRunning());
    EXPECT_EQ(screen->glass()->getParent(), screen);
    EXPECT_EQ(screen->glass()->getRotation(), -100.0f);
    EXPECT_EQ(screen->getJarLiquid()->getSrcSprite()->getRotation(), 38.0f);

    h.advance(3.9);
    EXPECT_FALSE(cupLevel->isEnded());
    EXPECT_FALSE(screen->widget("public_btn_next")->isVisible());
    h.advance(0.2);
    EXPECT_TRUE(cupLevel->isEnded());
    EXPECT_EQ(screen->glass()->getParent(), jar);
    EXPECT_EQ(screen->glass()->getRotation(), 0.0f);
    EXPECT_TRUE(childrenOf<ParticleSystem>().empty());
    EXPECT_FALSE(looping(kPourSound));
    EXPECT_EQ(effectsPlayed(kDoneSound), 1u);
    h.advance(0.7);
    EXPECT_EQ(screen->getJar(), nullptr);
    EXPECT_EQ(screen->glass(), nullptr);
    EXPECT_EQ(screen->getJarLiquid(), nullptr);
    h.advance(2);
    EXPECT_TRUE(screen->widget("public_btn_next")->isVisible());
}

// A flavour whose first step is the blending: the jar, still sliding in, goes onto the blender
// base all the same, and it can be dragged onto the cup later.
TEST_F(Blending, BlendingAsTheFirstStepPutsTheJarOnTheBlender) {
    screen->setSteps({"showBlend2"});
    settle();
    h.tap(kNormalBlenderAt);
    ready();
    expectAt(screen->getJar(), real({355.5f, 573.5f}), "jar on the base");
    blendAndBringTheCup();
    const Rect box = cup()->getBoundingBox();
    dropJarAt(Vec2(box.getMidX(), box.getMidY()));
    expectAt(screen->getJar(), real({450, 800}), "jar over the cup");
}

}  // namespace
