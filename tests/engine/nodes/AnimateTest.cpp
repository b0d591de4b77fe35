/*
 * Steps the harness to chosen frames and checks which picture a sprite shows while an Animate
 * action runs on it. One test covers an endless loop of equal frames, the other unequal frames, a
 * loop count and the return of the original picture. Frame 1 shows time 0, so frame n stands at (n
 * − 1) / 60 s.
 */
#include "NodesTestSupport.h"
#include "action/Animate.h"
#include "action/Animation.h"
#include "action/ActionInterval.h"
#include "render/SpriteFrame.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace nodestest;

namespace {

using Animations = NodesTest;

SpriteFrame* frameOf(Color4B c) { return SpriteFrame::createWithTexture(solidTexture(2, 2, c)); }

}  // namespace

TEST_F(Animations, ACrabTakesTurnsBetweenTwoPicturesForever) {
    Scene* scene = Scene::create();
    harness.run(scene);
    SpriteFrame* crab0 = frameOf(kRed);
    SpriteFrame* crab1 = frameOf(kBlue);
    Sprite* crab = Sprite::createWithSpriteFrame(crab0);
    scene->addChild(crab);

    Animation* animation = Animation::createWithSpriteFrames({crab0, crab1}, 0.5f);
    // With 0.5 s a picture, frame 31 is at 30 / 60 = 0.5 s and turns to crab1; frame 61 is at 1.0
    // s and starts over with crab0.
    crab->runAction(RepeatForever::create(Animate::create(animation)));
    // Frame n of the run is 1/60 s × (n − 1) into the animation.
    const struct {
        int frame;
        SpriteFrame* shown;
    } timeline[] = {{1, crab0}, {30, crab0}, {31, crab1}, {60, crab1}, {61, crab0}, {91, crab1}, {121, crab0}};
    int stepped = 0;
    for (const auto& at : timeline) {
        // The table holds absolute frame numbers but step() takes a count, so only the difference
        // is stepped.
        harness.step(at.frame - stepped);
        stepped = at.frame;
        EXPECT_TRUE(crab->isFrameDisplayed(at.shown)) << "frame " << at.frame;
    }
}

TEST_F(Animations, FramesCanLastDifferentlyAndLoopsCountAndTheOriginalCanReturn) {
    Scene* scene = Scene::create();
    harness.run(scene);
    // Kept beyond the frames that drain the pool: the test compares against them.
    RefPtr<SpriteFrame> before = frameOf(kGreen);
    Sprite* eyes = Sprite::createWithSpriteFrame(before);
    scene->addChild(eyes);

    // Open for 1.7 s, shut for 0.1 s, twice; then the eyes go back to what they showed.
    SpriteFrame* open = frameOf(kRed);
    SpriteFrame* shut = frameOf(kBlue);
    Animation* blink = Animation::create();
    // The number is a length in delay units: 17 × 0.1 s open and 1 × 0.1 s shut.
    blink->addSpriteFrame(open, 17);
    blink->addSpriteFrame(shut, 1);
    blink->setDelayPerUnit(0.1f);
    blink->setLoops(2);
    blink->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(blink);
    // (17 + 1) units × 0.1 s × 2 loops.
    EXPECT_FLOAT_EQ(animate->getDuration(), 3.6f);
    eyes->runAction(animate);

    // Frame 103 is at 102 / 60 = 1.7 s, the first one shut. Frame 217 is at 216 / 60 = 3.6 s,
    // where the action ends and the first picture returns.
    const struct {
        int frame;
        SpriteFrame* shown;
    } timeline[] = {{1, open}, {102, open}, {103, shut}, {108, shut}, {109, open}, {211, shut}, {217, before.get()}};
    int stepped = 0;
    for (const auto& at : timeline) {
        harness.step(at.frame - stepped);
        stepped = at.frame;
        EXPECT_TRUE(eyes->isFrameDisplayed(at.shown)) << "frame " << at.frame;
    }
    EXPECT_EQ(eyes->getNumberOfRunningActions(), 0u);
}
