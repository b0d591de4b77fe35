/*
 * Takes the scene controller through queued changes, fades, refusals and returns to a kept scene,
 * frame by frame, comparing the scene the engine runs with the one the controller names. The two
 * differ during a fade: the controller names the incoming scene as soon as a change is accepted,
 * while the engine runs it after the hand-over. Lifetimes are followed by counting "release scene"
 * log lines, which makes the frame steps before a count matter, because a scene still held by the
 * frame's pool is not released yet.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "director/View.h"
#include "frame/SceneChange.h"
#include "render/RenderTarget.h"
#include "scene/LayerColor.h"

using namespace engine;
using namespace flowtest;

namespace {

class ControlTest : public FlowFixture {};

TEST_F(ControlTest, FirstChangeStartsTheEngineWithoutAFadeAndEndsAtTheFirstActionUpdate) {
    ProbeScreen* screen = ProbeScreen::make();
    BaseScene* scene = MyGameScene::create(screen);
    control->setNextScene(scene);
    // The first argument says whether the running scene is kept for gotoPreScene, the second
    // whether to fade.
    control->change(false, false);
    EXPECT_TRUE(control->isChanging());
    EXPECT_EQ(control->getCurentScene(), scene);
    // An accepted change moves the scene out of the queue, so a further change needs a new
    // setNextScene.
    EXPECT_EQ(control->getNextScene(), nullptr);

    h.step();  // the scene itself enters: no transition in between
    EXPECT_EQ(h.runningScene(), scene);
    EXPECT_EQ(screen->entrances, 1);
    // Entering the scene does not end the change; the flag falls one frame later. This is why
    // startWith steps two frames.
    EXPECT_TRUE(control->isChanging());
    h.step();
    EXPECT_FALSE(control->isChanging());
}

TEST_F(ControlTest, QueuingASecondSceneReleasesTheFirstAndShowsTheSecond) {
    startWith(ProbeScreen::make());
    BaseScene* first = BaseScene::create(ProbeScreen::make());
    BaseScene* second = BaseScene::create(ProbeScreen::make());
    control->setNextScene(first);
    control->setNextScene(second);
    EXPECT_EQ(control->getNextScene(), second);
    h.step();  // the frame's pool lets go of both; only the controller held the first
    EXPECT_EQ(h.log().count("release scene"), 1u);

    control->change(false, true);
    finishFade(second);
    EXPECT_EQ(control->getCurentScene(), second);
}

TEST_F(ControlTest, RefusesToQueueNullTheRunningOrTheQueuedScene) {
    BaseScene* running = startWith(ProbeScreen::make());
    BaseScene* queued = BaseScene::create(nullptr);
    control->setNextScene(queued);
    // The cast gives the list a single element type; a bare nullptr beside two BaseScene pointers
    // would not compile.
    for (BaseScene* refused : {static_cast<BaseScene*>(nullptr), running, queued}) {
        // Cleared in each round so that the message found below must come from this refusal.
        h.log().clear();
        control->setNextScene(refused);
        EXPECT_TRUE(h.log().contains("pScene is null or curentScene or nextScene"));
        EXPECT_EQ(control->getNextScene(), queued);
        EXPECT_EQ(control->getCurentScene(), running);
    }
}

TEST_F(ControlTest, ChangeWithNothingQueuedIsRefused) {
    BaseScene* running = startWith(ProbeScreen::make());
    control->change(false, true);
    EXPECT_TRUE(h.log().contains("nextScene is null or curentScene"));
    EXPECT_FALSE(control->isChanging());
    // Sixty frames are one second, twice the length of a fade, so a change started by mistake
    // would have shown itself by now.
    h.step(60);
    EXPECT_EQ(h.runningScene(), running);
}

TEST_F(ControlTest, AChangeDuringAFadeIsDroppedAndItsSceneStaysQueued) {
    startWith(ProbeScreen::make());
    BaseScene* a = BaseScene::create(ProbeScreen::make());
    control->setNextScene(a);
    control->change(false, true);
    // Three frames are well inside the fade of about thirty, so the next change arrives while this
    // one is running.
    h.step(3);
    BaseScene* b = BaseScene::create(ProbeScreen::make());
    control->setNextScene(b);
    control->change(false, true);
    EXPECT_TRUE(h.log().contains("changing"));
    EXPECT_EQ(control->getCurentScene(), a);
    // Refusing the change does not undo the queuing: b keeps its place although a is still fading
    // in.
    EXPECT_EQ(control->getNextScene(), b);

    finishFade(a);
    EXPECT_FALSE(control->isChanging());
    control->change(false, true);  // the next accepted change takes the scene left queued
    finishFade(b);
}

// The fade lasts half a second: 0.25 s to black, where the scenes swap visibility, then 0.25 s
// back to clear. The hand-over takes one more frame.
TEST_F(ControlTest, FadeTimelineThroughBlackAndTheHandOverFrame) {
    ProbeScreen* oldScreen = ProbeScreen::make();
    BaseScene* oldScene = startWith(oldScreen);
    ProbeScreen* newScreen = ProbeScreen::make();
    BaseScene* newScene = MyGameScene::create(newScreen);
    control->setNextScene(newScene);
    control->change(false, true);
    EXPECT_EQ(control->getCurentScene(), newScene);  // names the incoming scene at once
    EXPECT_EQ(h.runningScene(), oldScene);

    h.step();  // the transition starts
    auto* fade = dynamic_cast<SceneChange*>(h.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(oldScreen->exitStarts, 1);
    // The incoming scene runs from the first frame of the fade, but it stays hidden and its
    // entrance is not reported yet.
    EXPECT_TRUE(newScreen->isRunning());
    EXPECT_EQ(newScreen->entrances, 0);
    EXPECT_FALSE(newScene->isVisible());
    // The tag is written as an unsigned literal too large for int, so it needs the cast to match
    // the tag parameter.
    auto* layer = dynamic_cast<LayerColor*>(fade->getChildByTag(static_cast<int>(0xFADEFADEu)));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 2);
    EXPECT_EQ(layer->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 0);

    h.step();  // the fade's first step, at t = 0
    h.advance(0.25);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_FALSE(oldScene->isVisible());
    EXPECT_TRUE(newScene->isVisible());
    RenderTarget* screen = h.view()->getRenderTarget();
    // Pixels lie row by row: on a 640-wide target the index is 480 * 640 + 320 = 307520, the
    // middle of the frame.
    EXPECT_EQ(screen->getPixels()[480 * screen->getWidth() + 320], 0xFF000000u);  // opaque black

    h.advance(0.25);
    EXPECT_EQ(layer->getOpacity(), 0);
    // The layer is clear again, but the transition still runs, the old scene is still held and the
    // controller still counts as changing.
    EXPECT_EQ(h.runningScene(), fade);
    EXPECT_TRUE(control->isChanging());
    EXPECT_EQ(h.log().count("release scene"), 0u);

    h.step();  // the hand-over: callback, then the engine installs the scene in the same frame
    EXPECT_EQ(h.runningScene(), newScene);
    EXPECT_FALSE(control->isChanging());
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(newScreen->entrances, 1);
    // The probe starts with this flag true, so false proves that the change had ended before the
    // entrance was reported. The last test depends on that order.
    EXPECT_FALSE(newScreen->changingAtEntrance);
    EXPECT_EQ(h.log().count("release scene"), 1u);
}

TEST_F(ControlTest, BackWithNoKeptSceneIsRefusedAndKeepsEverything) {
    ProbeScreen* screen = ProbeScreen::make();
    BaseScene* running = startWith(screen);
    BaseScene* queued = BaseScene::create(nullptr);
    control->setNextScene(queued);
    control->gotoPreScene(true);
    EXPECT_TRUE(h.log().contains("preScene is null or curentScene"));
    EXPECT_FALSE(control->isChanging());
    // Forty frames outlast a half-second fade, so a return that had started by mistake would have
    // replaced the running scene.
    h.step(40);
    EXPECT_EQ(h.runningScene(), running);
    EXPECT_EQ(control->getNextScene(), queued);
    EXPECT_EQ(h.log().count("release scene"), 0u);
    EXPECT_EQ(screen->exitStarts, 0);
}

TEST_F(ControlTest, AKeptSceneIsReturnedToWithAndWithoutAFade) {
    for (bool withFade : {true, false}) {
        SCOPED_TRACE(withFade ? "with fade" : "without fade");
        control->reset();
        ProbeScreen* firstScreen = ProbeScreen::make();
        BaseScene* first = startWith(firstScreen);
        BaseScene* second = BaseScene::create(ProbeScreen::make());
        control->setNextScene(second);
        // Passing true keeps the first scene, so it can be gone back to afterwards.
        control->change(true, true);
        finishFade(second);
        EXPECT_EQ(control->getPreScene(), first);

        control->setNextScene(BaseScene::create(nullptr));
        // Drains the frame's pool so that the controller alone holds the queued scene. Otherwise
        // gotoPreScene could not release it at once and the count below would be 0.
        h.step();
        h.log().clear();
        control->gotoPreScene(withFade);
        EXPECT_EQ(control->getCurentScene(), first);
        // Going back uses up the kept scene: it becomes the current one and its slot is empty.
        EXPECT_EQ(control->getPreScene(), nullptr);
        EXPECT_EQ(control->getNextScene(), nullptr);
        EXPECT_EQ(h.log().count("release scene"), 1u);  // the queued scene, held by nobody else

        if (withFade) {
            h.step();
            EXPECT_NE(dynamic_cast<SceneChange*>(h.runningScene()), nullptr);
            finishFade(first);
            EXPECT_FALSE(control->isChanging());
        } else {
            // Without a fade the return takes two frames, like a first change: one to enter the
            // scene, one to end the change.
            h.step();
            EXPECT_EQ(h.runningScene(), first);
            EXPECT_TRUE(control->isChanging());
            h.step();
            EXPECT_FALSE(control->isChanging());
        }
        EXPECT_EQ(h.log().count("release scene"), 2u);  // and the scene left behind
        // One entrance at the start and one on the return, both on the same screen object: the
        // kept scene is shown again, not rebuilt.
        EXPECT_EQ(firstScreen->entrances, 2);
    }
}

TEST_F(ControlTest, ANewScreensEntranceMayStartTheNextChange) {
    startWith(ProbeScreen::make());
    ProbeScreen* passing = ProbeScreen::make();
    BaseScene* last = nullptr;
    // Captures last by reference, so the test can wait for a scene that does not exist until the
    // entrance creates it.
    passing->onEntrance = [&last] {
        last = BaseScene::create(ProbeScreen::make());
        GameControl::getInstance()->setNextScene(last);
        GameControl::getInstance()->change(false, true);
    };
    fadeTo(BaseScene::create(passing));
    // The controller logs this word when it drops a change during another, so its absence shows
    // that the change made inside the entrance was accepted.
    EXPECT_FALSE(h.log().contains("changing"));
    finishFade(last);
}

}  // namespace
