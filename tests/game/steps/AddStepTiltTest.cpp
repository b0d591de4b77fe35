#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IngredientsTestSupport.h"
#include "base/Ref.h"
#include "platform/AudioEngine.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "widgets/AccelSprite.h"
#include "widgets/ShadeSprite.h"

using namespace engine;
using namespace ingredientstest;

namespace {

constexpr const char* kDropSound = "sound/add_milk_oil.mp3";
constexpr const char* kMilkSound = "sound/add water.mp3";

// The ingredients screen with the blender chosen and the given steps to run; the step after
// them only records that it started.
class TiltedContainers : public IngredientsScreen {
protected:
    void start(std::vector<std::string> steps) {
        steps.push_back("showBlend2");
        screen->recordStep("showBlend2", &ran);
        screen->setSteps(steps);
        settle();
        h.tap(kNormalBlenderAt);
    }
    // The container on stage that is not the jar (the latest one).
    AccelSprite* container() const {
        AccelSprite* found = nullptr;
        for (AccelSprite* sprite : childrenOf<AccelSprite>())
            if (sprite != screen->getJar()) found = sprite;
        return found;
    }
    // The finger takes the container and lets go of it at `at`.
    void drop(AccelSprite* sprite, Vec2 at) {
        h.touchDown(0, sprite->getPosition());
        h.touchMove(0, at);
        h.touchUp(0, at);
    }
    // Dropped in the middle of the jar and tilted past the pouring angle.
    void dropAndTilt(AccelSprite* sprite) {
        const Rect& rect = screen->getJarRect();
        drop(sprite, Vec2(rect.getMidX(), rect.getMidY()));
        h.advance(0.3);
        h.tilt(-0.6, 0, -0.8);
    }
    // The sprites on the screen showing the picture.
    std::vector<Sprite*> showing(const std::string& picture) const {
        std::vector<Sprite*> found;
        for (Sprite* sprite : childrenOf<Sprite>())
            if (sprite->getDescriptionPicture() == picture) found.push_back(sprite);
        return found;
    }
    // Frames until `done` holds (at most two seconds of them).
    void stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 120 && !done(); ++i) h.step();
        ASSERT_TRUE(done());
    }
    size_t loopsOf(const std::string& path) const {
        size_t n = 0;
        for (const AudioRecord& r : AudioEngine::getInstance()->getTrace())
            n += r.kind == AudioRecord::Kind::PlayEffect && r.loop && r.path == path;
        return n;
    }

    std::vector<std::string> ran;
};

struct ContainerCase {
    const char* step;
    const char* picture;
    Vec2 rest;
    // How much further down and up than the jar's rectangle a drop counts.
    float margin;
    Vec2 pourAt;
    const char* opened;
};

class EachContainer : public TiltedContainers, public ::testing::WithParamInterface<ContainerCase> {};

// Every container slides in from the right to its rest point; dropped with its centre just off
// its drop rectangle it flies home, dropped on it it flies to its pour point, opens and follows
// the tilt; -44 degrees does not pour, beyond it the tilt is switched off and the pour begins.
TEST_P(EachContainer, ComesInIsDroppedOnTheJarAndPoursBeyondTheAngle) {
    const ContainerCase& c = GetParam();
    start({c.step});
    h.step();
    AccelSprite* sprite = container();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getDescriptionPicture(), c.picture);
    EXPECT_EQ(sprite->getLocalZOrder(), 5);
    EXPECT_EQ(sprite->getMoveType(), kMoveTypeBack);
    EXPECT_GT(sprite->getPositionX(), 640);
    const Rect jar = screen->getJarRect();
    EXPECT_EQ(sprite->getRect().origin, jar.origin - Vec2(0, c.margin));
    EXPECT_EQ(sprite->getRect().size, Size(jar.size.width, jar.size.height + 2 * c.margin));
    EXPECT_TRUE(screen->widget("make_txt1")->isVisible());
    h.advance(1.1);
    const Vec2 rest = real(c.rest);
    expectAt(sprite, rest, "at rest");

    for (float y : {jar.getMinY() - c.margin - 1, jar.getMaxY() + c.margin + 1}) {
        drop(sprite, Vec2(jar.getMidX(), y));
        h.advance(0.25);
        expectAt(sprite, rest, "flown home");
        EXPECT_TRUE(sprite->isEnable());
        EXPECT_FALSE(sprite->isAccelEnable());
    }

    drop(sprite, Vec2(jar.getMidX(), jar.getMinY() - c.margin + 1));
    EXPECT_FALSE(sprite->isEnable());
    EXPECT_TRUE(sprite->isAccelEnable());
    EXPECT_EQ(tiltHints(), 1u);
    EXPECT_EQ(sprite->getDescriptionPicture(), c.opened);
    EXPECT_EQ(sprite->getLocalZOrder(), 500);
    h.advance(0.25);
    expectAt(sprite, real(c.pourAt), "pour point");

    h.tilt(-44.0 / 90, 0, -0.8);
    EXPECT_FLOAT_EQ(sprite->getRotation(), -44);
    EXPECT_TRUE(sprite->isAccelEnable());
    h.tilt(-44.1 / 90, 0, -0.8);
    EXPECT_FALSE(sprite->isAccelEnable());
    EXPECT_EQ(tiltHints(), 0u);
    h.tilt(-0.8, 0, -0.8);
    EXPECT_NEAR(sprite->getRotation(), std::string(c.step) == "showMilk" ? -80 : -44.1, 0.01);
    EXPECT_TRUE(ran.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AddStepTilt, EachContainer,
    ::testing::Values(
        ContainerCase{"showMilk", "image_ld/milk0.png", {507.5f, 447}, 25, {407.5f, 673}, "image_ld/milk1.png"},
        ContainerCase{"showPerpermin", "image_ld/perppermint0.png", {520.5f, 344.5f}, 0, {307.5f, 673},
                      "image_ld/perppermint1.png"},
        ContainerCase{"showVanlilla", "image_ld/vanilla_extract0.png", {520.5f, 344.5f}, 0, {307.5f, 673},
                      "image_ld/vanilla_extract1.png"},
        ContainerCase{"showChocolateSauce", "image_ld/chocolate_sauce0.png", {521.5f, 420.5f}, 0, {307.5f, 673},
                      "image_ld/chocolate_sauce0.png"}),
    [](const ::testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.step); });

// The milk streams from the carton's spout with its looping sound while the jar's level rises
// 270 points in about four seconds; only then does the carton leave and the next step start.
TEST_F(TiltedContainers, MilkRaisesTheLevelAndTheNextStepWaitsForIt) {
    start({"showMilk"});
    h.advance(1.1);
    ShadeSprite* level = screen->getJarLiquid();
    ASSERT_NE(level, nullptr);
    AccelSprite* carton = container();
    dropAndTilt(carton);
    EXPECT_FLOAT_EQ(carton->getRotation(), -80);
    EXPECT_EQ(carton->getLocalZOrder(), 5);
    ParticleSystem* milk = screen->milk();
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ(milk->getParent(), screen);
    EXPECT_EQ(milk->getLocalZOrder(), 5);
    const Vec2 spout = carton->convertToWorldSpace(Vec2(24, 317));
    expectAt(milk, spout, "spout");
    EXPECT_NE(screen->getLoopSoundId(), -1);
    EXPECT_EQ(loopsOf(kMilkSound), 1u);
    EXPECT_TRUE(level->isLevelRunning());

    h.advance(3.9);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(screen->milk(), milk);
    h.advance(0.2);
    EXPECT_EQ(ran, std::vector<std::string>{"showBlend2"});
    EXPECT_EQ(screen->milk(), nullptr);
    EXPECT_TRUE(childrenOf<ParticleSystem>().empty());
    EXPECT_EQ(screen->getLoopSoundId(), -1);
    EXPECT_NEAR(level->getSrcSprite()->getPositionY(), -20 + 270, 0.01);
    h.advance(0.7);
    EXPECT_EQ(container(), nullptr);
}

// A second carton pours into a level that has risen already: nothing ends that pour, so the
// step after it never starts.
TEST_F(TiltedContainers, ASecondCartonOfMilkNeverFinishes) {
    start({"showMilk", "showMilk"});
    h.advance(1.1);
    dropAndTilt(container());
    h.advance(4.2);
    AccelSprite* second = container();
    ASSERT_NE(second, nullptr);
    h.advance(1.1);
    dropAndTilt(second);
    EXPECT_NE(screen->milk(), nullptr);
    EXPECT_EQ(loopsOf(kMilkSound), 2u);
    h.advance(4.5);  // longer than a whole rise
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(container(), second);
    EXPECT_EQ(screen->getJarContent()->getChildrenCount(), 1u);
}

// Peppermint and then vanilla: the bottle tips over, a drop grows at its mouth, falls and
// splashes in the jar with the drop sound; the splash fades and stays, the bottle leaves and the
// next bottle comes, without the caption coming in again.
TEST_F(TiltedContainers, PeppermintAndVanillaDropASplashThatFadesAway) {
    const struct {
        const char* drop;
        Vec2 mouth;
        Vec2 splashAt;
        const char* splash;
    } bottles[] = {{"image_ld/perppermint2.png", {38, 200}, {190, 426}, "image_ld/perppermint3.png"},
                   {"image_ld/vanilla_extract2.png", {49, 252}, {180, 411}, "image_ld/vanilla_extract3.png"}};
    start({"showPerpermin", "showVanlilla"});
    h.advance(1.1);
    ui::Widget* caption = screen->widget("make_txt1");
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(bottles[i].drop);
        RefPtr<AccelSprite> held(container());  // still there to be asked after it has left
        AccelSprite* bottle = held.get();
        ASSERT_NE(bottle, nullptr);
        dropAndTilt(bottle);
        stepUntil([&] { return !showing(bottles[i].drop).empty(); });
        EXPECT_FLOAT_EQ(bottle->getRotation(), -120);
        Sprite* drop = showing(bottles[i].drop).front();
        EXPECT_EQ(drop->getLocalZOrder(), 9);
        EXPECT_FLOAT_EQ(drop->getScale(), 0.3f);
        EXPECT_EQ(drop->getAnchorPoint(), Vec2(0.5f, 1));
        expectAt(drop, bottle->convertToWorldSpace(bottles[i].mouth), "mouth");
        h.advance(0.55);
        EXPECT_FLOAT_EQ(drop->getScale(), 1);
        EXPECT_EQ(effectsPlayed(kDropSound), i);

        stepUntil([&] { return effectsPlayed(kDropSound) == i + 1; });
        expectAt(drop, real(bottles[i].splashAt), "splash");
        EXPECT_EQ(drop->getDescriptionPicture(), bottles[i].splash);
        EXPECT_EQ(drop->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(drop->getScale(), 0.3f);
        EXPECT_EQ(ran.size(), i);
        EXPECT_LT(caption->getPositionX(), 0);  // gone left, and not brought in again by the next bottle
        h.advance(0.65);
        EXPECT_EQ(drop->getOpacity(), 0);
        EXPECT_FLOAT_EQ(drop->getScaleX(), 1.2f);
        EXPECT_FLOAT_EQ(drop->getScaleY(), 1.0f);
        EXPECT_EQ(drop->getParent(), screen);
        EXPECT_EQ(bottle->getParent(), nullptr);
        h.advance(0.6);
    }
    EXPECT_EQ(ran, std::vector<std::string>{"showBlend2"});
}

// The chocolate sauce fades in over the jar, then goes into the jar where it stays, at the same
// place on the screen; the next step starts as the bottle leaves.
TEST_F(TiltedContainers, ChocolateSauceStaysInTheJar) {
    start({"showChocolateSauce"});
    h.advance(1.1);
    RefPtr<AccelSprite> held(container());  // still there to be asked after it has left
    AccelSprite* bottle = held.get();
    dropAndTilt(bottle);
    const char* kSauce = "image_ld/chocolate_sauce1.png";
    stepUntil([&] { return !showing(kSauce).empty(); });
    Sprite* sauce = showing(kSauce).front();
    EXPECT_EQ(sauce->getLocalZOrder(), 9);
    EXPECT_EQ(sauce->getOpacity(), 0);
    expectAt(sauce, real({180, 411}), "over the jar");
    h.advance(0.7);
    EXPECT_EQ(sauce->getParent(), screen);
    EXPECT_TRUE(ran.empty());

    stepUntil([&] { return sauce->getParent() != screen; });
    EXPECT_EQ(sauce->getParent(), screen->getJarContent());
    EXPECT_EQ(sauce->getLocalZOrder(), 9);
    EXPECT_EQ(sauce->getOpacity(), 255);
    const Vec2 world = sauce->getParent()->convertToWorldSpace(sauce->getPosition());
    EXPECT_NEAR(world.x, real({180, 411}).x, 0.01);
    EXPECT_NEAR(world.y, real({180, 411}).y, 0.01);
    EXPECT_EQ(effectsPlayed(kDropSound), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"showBlend2"});
    h.advance(0.7);
    EXPECT_EQ(bottle->getParent(), nullptr);
    EXPECT_EQ(sauce->getParent(), screen->getJarContent());
}

}  // namespace
