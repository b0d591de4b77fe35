/*
 * Drives real scene switches through the director, frame by frame, and checks three kinds of
 * evidence: the order of lifecycle hooks in a journal, the frame number at which something
 * happens, and the pixel in the middle of the screen. Plain switches, colour fades, a fade with
 * its own ending, chained fades and a teardown halfway through are covered. A request made with
 * replaceScene takes effect only in a later step, so the tests clear the journal after the request
 * and then step to see just the switch.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "director/Director.h"
#include "director/TransitionFade.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "render/RenderTarget.h"
#include "scene/LayerColor.h"
#include "support/Harness.h"

namespace engine::test {
namespace {

// Asked for on each call instead of being kept, so it also works after a harness has gone out of
// scope, as the reset test needs.
Director* director() { return Director::getInstance(); }
bool inputOn() { return director()->getEventDispatcher()->isEnabled(); }

// The screen's centre pixel as 0xAARRGGBB.
uint32_t centrePixel(const Harness& h) {
    RenderTarget* screen = h.view()->getRenderTarget();
    // Pixels are stored row by row, so the index is row times width plus column: on a screen 4
    // wide and 6 high it is 3 * 4 + 2 = 14.
    return screen->getPixels()[(screen->getHeight() / 2) * screen->getWidth() + screen->getWidth() / 2];
}

// The layer is opaque, so the centre pixel tells which scene was drawn: red reads 0xffff0000 and
// green 0xff00ff00.
RecordedScene* colouredScene(Journal* journal, const std::string& name, Color3B colour) {
    auto* scene = RecordedScene::create(journal, name);
    scene->addChild(LayerColor::create(Color4B(colour, 255)));
    return scene;
}

TEST(SceneSwitch, APlainSwitchHappensInTheNextFrameBeforeDrawing) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    h.run(colouredScene(&journal, "a", Color3B(255, 0, 0)));
    auto* b = colouredScene(&journal, "b", Color3B(0, 255, 0));
    int firstActionFrame = -1;
    // The action is attached before b runs; the value stays -1 until it fires, which separates
    // entering the scene from its first action update.
    b->runAction(CallFunc::create([&] { firstActionFrame = h.frames(); }));
    journal.clear();

    director()->replaceScene(b);
    EXPECT_NE(director()->getRunningScene(), b);
    EXPECT_TRUE(journal.empty());

    h.step();
    // In a plain switch the old scene is completely finished, cleanup included, before the new one
    // enters; its memory goes last.
    EXPECT_EQ(journal, (Journal{"a.exitStart", "a.exit", "a.cleanup", "b.enter", "b.entered", "a.freed"}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(centrePixel(h), 0xff00ff00u) << "the new scene is drawn in the frame it enters";
    EXPECT_EQ(firstActionFrame, -1);
    h.step();
    EXPECT_EQ(firstActionFrame, h.frames()) << "its first action update is the following frame";
}

TEST(SceneSwitch, ALaterRequestReplacesAPendingOne) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    // The first scene is a plain one, so its own exit leaves nothing in the journal.
    h.run(Scene::create());
    director()->replaceScene(RecordedScene::create(&journal, "b"));
    auto* c = RecordedScene::create(&journal, "c");
    director()->replaceScene(c);
    h.step();
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_EQ(journal, (Journal{"c.enter", "c.entered", "b.freed"})) << "b never enters";
}

TEST(SceneSwitch, AFadeRunsTheHooksAndTheTimelineOfTheSceneChange) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    auto* a = colouredScene(&journal, "a", Color3B(255, 0, 0));
    h.run(a);
    auto* b = colouredScene(&journal, "b", Color3B(0, 255, 0));
    bool handOverSeenDone = false;
    b->onHook = [&](const std::string& hook) {
        // Records what b can observe from inside its hook. Reading a is possible here because
        // a.freed comes after b.entered in the hand-over.
        if (hook == "entered") handOverSeenDone = director()->getRunningScene() == b && inputOn() && !a->isRunning();
    };
    unsigned before = a->getReferenceCount();
    auto* fade = TransitionFade::create(0.5f, b, Color3B::BLACK());
    EXPECT_EQ(a->getReferenceCount(), before + 1) << "the transition holds the outgoing scene from its creation";
    director()->replaceScene(fade);
    journal.clear();

    h.step();  // the transition starts
    const int start = h.frames();
    // During the fade both scenes are on stage: a has begun to leave but has not exited, and b has
    // entered but not finished entering. The other halves of the pairs wait for the hand-over.
    EXPECT_EQ(journal, (Journal{"a.exitStart", "b.enter"}));
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(director()->getRunningScene(), fade);
    auto* layer = fade->getChildByTag(TransitionFade::kFadeLayerTag);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 2);
    // The layer starts fully transparent, so the pixel check below still finds a's red.
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(centrePixel(h), 0xffff0000u);
    journal.clear();

    int black = -1, clear = -1, handOver = -1;
    // The cap of 120 frames ends the loop if the hand-over never comes; the checks after it then
    // fail instead of the test hanging.
    while (handOver < 0 && h.frames() < start + 120) {
        h.step();
        // The tests on black and clear come before each read of the layer. By the hand-over frame
        // both are set, so the layer is not touched once the fade that owns it has been replaced.
        if (black < 0 && layer->getOpacity() == 255) {
            black = h.frames();
            EXPECT_EQ(centrePixel(h), 0xff000000u);
        }
        if (black > 0 && clear < 0 && layer->getOpacity() == 0) clear = h.frames();
        // The journal was emptied after the start, so its first new entry marks the hand-over
        // frame.
        if (!journal.empty()) handOver = h.frames();
    }
    // The fade's first step (t = 0) is the frame after the start; black 0.25 s later.
    EXPECT_EQ(black - (start + 1), 15);
    // With 0.25 s per half at 60 frames a second, black falls on start + 16, clear on start + 31
    // and the hand-over on start + 32.
    EXPECT_EQ(clear - black, 15);
    EXPECT_EQ(handOver, clear + 1) << "the hand-over comes on the frame after the fade";
    // Unlike in a plain switch, b finishes entering before a is cleaned up.
    EXPECT_EQ(journal, (Journal{"a.exit", "b.entered", "a.cleanup", "a.freed"}));
    EXPECT_TRUE(handOverSeenDone);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(centrePixel(h), 0xff00ff00u);
}

// A fade that replaces the colour fade's start with its own, keeping only the generic part, and
// ends in its own timer that asks for the hand-over and then tells its owner, as the game's
// scene change does.
class OwnFade : public TransitionFade {
public:
    // Follows the two-phase creation of the engine's objects: a failed init deletes the fade and
    // gives nullptr, otherwise the caller gets an autoreleased pointer and must hand it on or
    // retain it.
    static OwnFade* create(Scene* in, Journal* journal) {
        auto* fade = new OwnFade();
        fade->_journal = journal;
        if (!fade->initWithDuration(0.5f, in, Color3B::BLACK())) {
            delete fade;
            return nullptr;
        }
        fade->autorelease();
        return fade;
    }
    void onEnter() override {
        // Calls the grandparent on purpose. Going through TransitionFade::onEnter would start the
        // stock colour fade as well, and the fade would end up with more than its one layer.
        TransitionScene::onEnter();
        auto* layer = LayerColor::create(Color4B(_fadeColor, 0));
        addChild(layer, kFadeLayerZ, kFadeLayerTag);
        float half = _duration / 2;
        // The scenes are swapped between the two FadeTo steps, when the layer is at 255 and covers
        // them, so the change is not seen.
        layer->runAction(Sequence::create(FadeTo::create(half, 255), CallFunc::create([this] { hideOutShowIn(); }),
                                          FadeTo::create(half, 0), CallFunc::create([this] { end(); })));
    }
    bool idle = false;

private:
    void end() {
        resetScene(_inScene, true);
        resetScene(_outScene, false);
        // A zero delay moves the hand-over out of the running action sequence into a timer
        // callback.
        scheduleOnce(
            [this](float) {
                // This only files the request, so the two lines after it run before any hook of
                // the hand-over. That is why "fade.done" precedes "a.exit" in the journal.
                director()->replaceScene(_inScene);
                idle = true;
                _journal->push_back("fade.done");
            },
            0, "handOver");
    }
    Journal* _journal = nullptr;
};

TEST(SceneSwitch, AFadeWithItsOwnStartKeepsTheGenericStartAndHandsOverAfterItsCallback) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    auto* a = RecordedScene::create(&journal, "a");
    h.run(a);
    auto* b = RecordedScene::create(&journal, "b");
    auto* fade = OwnFade::create(b, &journal);
    bool idleAtEntranceEnd = false;
    b->onHook = [&](const std::string& hook) {
        if (hook == "entered") idleAtEntranceEnd = fade->idle;
    };
    director()->replaceScene(fade);
    journal.clear();

    h.step();
    EXPECT_EQ(journal, (Journal{"a.exitStart", "b.enter"}));
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(fade->getChildrenCount(), 1u) << "only the start's own colour layer";
    journal.clear();

    // The fade takes 0.5 s; the remaining 0.1 s, six frames, leaves room for its first step, the
    // timer and the hand-over.
    h.advance(0.6);
    EXPECT_EQ(journal, (Journal{"fade.done", "a.exit", "b.entered", "a.cleanup", "a.freed"}));
    EXPECT_TRUE(idleAtEntranceEnd) << "the owner hears of the hand-over before the entrance end runs";
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(director()->getRunningScene(), b);
}

TEST(SceneSwitch, AnEntranceEndMayStartTheNextFadeDuringTheHandOver) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    h.run(RecordedScene::create(&journal, "a"));
    auto* b = RecordedScene::create(&journal, "b");
    auto* c = RecordedScene::create(&journal, "c");
    // create() leaves only an autoreleased reference, and c has no parent or transition during the
    // first fade, so it would not last until the hook runs.
    RefPtr<Scene> keepC(c);  // until b's entrance end asks for it
    TransitionFade* second = nullptr;
    b->onHook = [&](const std::string& hook) {
        // The check on second makes the hook ask only once, from within the hand-over that is
        // still in progress.
        if (hook == "entered" && !second) {
            second = TransitionFade::create(0.5f, c);
            director()->replaceScene(second);
        }
    };
    director()->replaceScene(TransitionFade::create(0.5f, b));
    // One second is 60 frames. The first hand-over comes at about frame 33 and the second at about
    // frame 66, so the second fade is still running when its outgoing scene is read below.
    h.advance(1.0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getOutScene(), b) << "the next fade leaves from the scene just handed over";
    h.advance(1.0);
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_EQ(journal, (Journal{"a.enter", "a.entered", "a.exitStart", "b.enter", "a.exit", "b.entered", "a.cleanup",
                                "a.freed", "b.exitStart", "c.enter", "b.exit", "c.entered", "b.cleanup", "b.freed"}));
    EXPECT_TRUE(inputOn());
}

TEST(SceneSwitch, TheScreenIsClearedToTransparentWhateverTheClearColour) {
    Harness h;
    director()->setClearColor(Color4F(1, 0, 0, 1));
    h.run(Scene::create());
    // The scene is empty, so the pixel shows the bare result of clearing; opaque red would have
    // read 0xffff0000.
    EXPECT_EQ(centrePixel(h), 0u);
}

TEST(SceneSwitch, ResetTearsDownAFadeInProgress) {
    Journal journal;
    {
        // The inner scope ends the harness, and with it the reset, before the journal is examined.
        Harness h;
        h.run(RecordedScene::create(&journal, "a"));
        director()->replaceScene(TransitionFade::create(0.5f, RecordedScene::create(&journal, "b")));
        // At 0.2 s the fade is still short of its black point at 0.25 s, so neither scene has been
        // handed over.
        h.advance(0.2);
        journal.clear();
    }
    // b gets its full exit sequence although it never finished entering. The list for a lacks
    // exitStart because that ran at the fade's start, before the journal was cleared.
    EXPECT_EQ(only(journal, "b."), (Journal{"b.exitStart", "b.exit", "b.cleanup", "b.freed"}));
    EXPECT_EQ(only(journal, "a."), (Journal{"a.exit", "a.cleanup", "a.freed"}));
    EXPECT_TRUE(inputOn());
}

}  // namespace
}  // namespace engine::test
