/*
 * Checks how actions drive nodes over time: the frame on which steps and callbacks land, the
 * values a node passes through, and what survives stopping, pausing, removal and a scene change.
 * The fixture puts a scene on stage and steps the director, while marks record their label with
 * the frame number. An action's first update counts as time zero, so a span of n frames ends on
 * frame n + 1; expected numbers such as 16 and 31 come from that at 60 frames a second. Tables of
 * cases share one fixture, so each case takes a new node.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "action/ActionManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {

constexpr float kFrame = test::Harness::kFrameSeconds;

// Counts the nodes in existence. The count is shared by the whole program, and TearDown asks for
// zero while the harness still lives, so a test has to get its nodes released by its own steps.
struct Tracked : Node {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

// A scene on stage, and frames stepped through the director as the host steps them.
class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        stage = Scene::create();
        harness.run(stage);
    }
    void TearDown() override { EXPECT_EQ(Tracked::alive, 0); }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    Node* addNode() {
        Node* n = Node::create();
        stage->addChild(n);
        return n;
    }

    // The number goes up before the step, so a mark fired by the first step reads frame 1. Frames
    // of another length go straight to mainLoop with their dt.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            ++frameNumber;
            if (dt == kFrame) {
                harness.step();
            } else {
                Director::getInstance()->mainLoop(dt);
            }
        }
    }
    void frame(float dt = kFrame) { frames(1, dt); }

    // A call that records "label@frame" when it fires.
    CallFunc* mark(const std::string& label) {
        return CallFunc::create([this, label] { fired.push_back(label + "@" + std::to_string(frameNumber)); });
    }

    test::Harness harness{Size(64, 96)};  // small screen: these tests look at nodes, not pixels
    Scene* stage = nullptr;
    int frameNumber = 0;
    std::vector<std::string> fired;
};

TEST_F(Actions, FirstStepComesOnTheNextUpdateAtTimeZero) {
    Node* n = addNode();
    n->runAction(Sequence::create(mark("head"), MoveBy::create(1, {60, 0})));
    EXPECT_TRUE(fired.empty());

    frame(0.5f);  // the first step ignores the frame's dt
    EXPECT_EQ(fired, std::vector<std::string>{"head@1"});
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);

    frame();
    EXPECT_NEAR(n->getPositionX(), 1, 1e-3);
}

TEST_F(Actions, ZeroDurationAndInstantActionsFinishOnTheirFirstStep) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(Node*)> reached;
    };
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(0, {5, 6}); }, [](Node* n) { return n->getPosition() == Vec2(5, 6); }},
        {"move by", [] { return MoveBy::create(0, {5, 6}); }, [](Node* n) { return n->getPosition() == Vec2(5, 6); }},
        {"rotate to", [] { return RotateTo::create(0, -30); }, [](Node* n) { return n->getRotation() == -30; }},
        {"scale to", [] { return ScaleTo::create(0, 2, 3); },
         [](Node* n) { return n->getScaleX() == 2 && n->getScaleY() == 3; }},
        {"fade to", [] { return FadeTo::create(0, 10); }, [](Node* n) { return n->getOpacity() == 10; }},
        {"eased", [] { return EaseExponentialOut::create(MoveTo::create(0, {7, 0})); },
         [](Node* n) { return n->getPositionX() == 7; }},
        {"sequence", [] { return Sequence::create(MoveBy::create(0, {1, 0}), DelayTime::create(0), RotateBy::create(0, 9)); },
         [](Node* n) { return n->getPositionX() == 1 && n->getRotation() == 9; }},
        {"repeat", [] { return Repeat::create(MoveBy::create(0, {1, 0}), 3); },
         [](Node* n) { return n->getPositionX() == 3; }},
        {"hide", [] { return Hide::create(); }, [](Node* n) { return !n->isVisible(); }},
        {"place", [] { return Place::create({4, 2}); }, [](Node* n) { return n->getPosition() == Vec2(4, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(c.make());
        // Running an action changes nothing until the next update. The check works because each
        // case aims at a value a new node does not have; a target of opacity 255, say, would fail
        // here.
        EXPECT_FALSE(c.reached(n));
        frame();
        EXPECT_TRUE(c.reached(n));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

struct TimingCase {
    const char* name;
    std::function<Action*(const std::function<CallFunc*(const std::string&)>&)> make;
    int frames;
    float dt;
    std::vector<std::string> expected;
};

TEST_F(Actions, ComposedActionsFireOnTheExpectedFrames) {
    using Mark = std::function<CallFunc*(const std::string&)>;
    // Count the frames from the first step at time zero: half a second is 30 frames more, hence
    // 31, and a quarter second is 15, hence 16. A repeat begins its next round in the step that
    // ends the last one, so rounds are 15 frames apart: 16, 31, 46.
    const TimingCase cases[] = {
        {"delay then call", [](const Mark& m) { return Sequence::create(DelayTime::create(0.5f), m("a")); }, 40, kFrame,
         {"a@31"}},
        {"calls around a delay",
         [](const Mark& m) { return Sequence::create(m("a"), DelayTime::create(0.25f), m("b")); }, 20, kFrame,
         {"a@1", "b@16"}},
        {"spawn completes each part once",
         [](const Mark& m) { return Spawn::create(m("a"), Sequence::create(DelayTime::create(0.25f), m("b"))); }, 30,
         kFrame, {"a@1", "b@16"}},
        {"sequence of spawns",
         [](const Mark& m) {
             // A spawn lasts as long as its longest part: 0.1 s and 0.2 s make 6 + 12 = 18 frames,
             // and the first step brings that to 19.
             return Sequence::create(Spawn::create(DelayTime::create(0.1f), m("a")), Spawn::create(DelayTime::create(0.2f)),
                                     m("b"));
         },
         30, kFrame, {"a@1", "b@19"}},
        {"repeat restarts its action",
         [](const Mark& m) { return Repeat::create(Sequence::create(DelayTime::create(0.25f), m("a")), 3); }, 60, kFrame,
         {"a@16", "a@31", "a@46"}},
        {"repeat forever",
         [](const Mark& m) { return RepeatForever::create(Sequence::create(m("a"), DelayTime::create(0.25f))); }, 40,
         kFrame, {"a@1", "a@16", "a@31"}},
        {"zero-length round repeats once per frame",
         [](const Mark& m) { return RepeatForever::create(Sequence::create(m("a"))); }, 3, kFrame,
         {"a@1", "a@2", "a@3"}},
        {"frames whose steps sum to the duration reach it",
         [](const Mark& m) { return Sequence::create(DelayTime::create(0.3f), m("a")); }, 5, 0.1f, {"a@4"}},
        {"a long frame completes everything it passes, in order",
         [](const Mark& m) {
             // At one second a frame, frame 2 stands at 1.0 and passes the ends of both short
             // delays, 0.25 and 0.5. The third call is due at 5.5 and must not show up by frame 3.
             // In the next case rounds of 0.4 end at 0.4 and 0.8, then at 1.2, 1.6 and 2.0, which
             // gives two calls and then three.
             return Sequence::create(DelayTime::create(0.25f), m("a"), DelayTime::create(0.25f), m("b"),
                                     DelayTime::create(5), m("c"));
         },
         3, 1.0f, {"a@2", "b@2"}},
        {"a long frame carries a forever round's leftover time",
         [](const Mark& m) { return RepeatForever::create(Sequence::create(DelayTime::create(0.4f), m("a"))); }, 3,
         1.0f, {"a@2", "a@2", "a@3", "a@3", "a@3"}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        frameNumber = 0;
        Node* n = addNode();
        n->runAction(c.make([this](const std::string& label) { return mark(label); }));
        frames(c.frames, c.dt);
        EXPECT_EQ(fired, c.expected);
        // Takes the forever actions away with their node; left running, they would add marks to
        // the next case's list.
        n->removeFromParent();
    }
}

TEST_F(Actions, KindsMoveLinearlyFromTheirStartValues) {
    struct Case {
        const char* name;
        std::function<void(Node*)> setUp;
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        float half, end, tolerance;
    };
    // Some halves need working out. The bezier starts at (0, 0), and 3 x 0.25 x 0.5 x 100 for each
    // of its two control points adds up to 75. Rotating from 350 to 0 passes 175, not the short
    // way through 355. Scaling 2 by 3 ends at 6, with 4 halfway.
    const Case cases[] = {
        {"move to", [](Node* n) { n->setPosition(10, 0); }, [] { return MoveTo::create(1, {30, 5}); },
         [](Node* n) { return n->getPositionX(); }, 20, 30, 1e-3f},
        {"bezier", [](Node*) {}, [] { return BezierTo::create(1, {0, 100}, {100, 100}, {100, 0}); },
         [](Node* n) { return n->getPositionY(); }, 75, 0, 1e-2f},
        {"rotate to takes the given way round", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 0); }, [](Node* n) { return n->getRotation(); }, 175, 0, 1e-2f},
        {"rotate by", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1, 90); },
         [](Node* n) { return n->getRotation(); }, 55, 100, 1e-2f},
        {"scale to x", [](Node*) {}, [] { return ScaleTo::create(1, 2, 0); }, [](Node* n) { return n->getScaleX(); },
         1.5f, 2, 1e-4f},
        {"scale to y", [](Node*) {}, [] { return ScaleTo::create(1, 2, 0); }, [](Node* n) { return n->getScaleY(); },
         0.5f, 0, 1e-4f},
        {"scale by multiplies", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 3); },
         [](Node* n) { return n->getScaleY(); }, 4, 6, 1e-4f},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
         [](Node* n) { return float(n->getOpacity()); }, 127.5f, 255, 1},
        {"fade out", [](Node*) {}, [] { return FadeOut::create(1); }, [](Node* n) { return float(n->getOpacity()); },
         127.5f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        c.setUp(n);
        n->runAction(c.make());
        frames(31);
        EXPECT_NEAR(c.read(n), c.half, c.tolerance);
        frames(30);
        EXPECT_EQ(c.read(n), c.end);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, ExponentialEasingKeepsTheEndPoints) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> ease;
        float half;
    };
    // The expected curve is (2^(10t) - 1) / 1023, which at t = 0.5 is 31 / 1023, about 3.03 of 100
    // for in and 96.97 for out. Taking off 1 and dividing by 1023 makes it exactly 0 and 1 at the
    // ends, where plain 2^(10(t - 1)) would start near 0.001.
    const Case cases[] = {
        {"in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 100 * 31.0f / 1023},
        {"out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 100 * (1 - 31.0f / 1023)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(c.ease(MoveTo::create(1, {100, 0})));
        frame();
        EXPECT_EQ(n->getPositionX(), 0);
        frames(30);
        EXPECT_NEAR(n->getPositionX(), c.half, 0.01f);
        frames(30);
        EXPECT_EQ(n->getPositionX(), 100);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, MovesByAddUpAndAMoveToOverrides) {
    Node* both = addNode();
    both->runAction(MoveBy::create(1, {100, 0}));
    both->runAction(MoveBy::create(0.5f, {0, 50}));
    Node* overridden = addNode();
    overridden->runAction(MoveBy::create(1, {0, 50}));
    overridden->runAction(MoveTo::create(1, {100, 0}));
    frames(31);
    EXPECT_NEAR(both->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(both->getPositionY(), 50, 1e-3);
    frames(30);
    EXPECT_EQ(both->getPosition(), Vec2(100, 50));
    EXPECT_EQ(overridden->getPosition(), Vec2(100, 0));
}

TEST_F(Actions, StoppingLeavesValuesAndTheNextActionStartsFromThem) {
    Node* n = addNode();
    RefPtr<Action> fade(n->runAction(FadeTo::create(1, 0)));
    n->runAction(MoveTo::create(1, {100, 0}));
    frames(31);
    n->stopAllActions();
    frames(10);
    EXPECT_NEAR(n->getOpacity(), 127.5, 1);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(fade->getTarget(), nullptr);

    n->runAction(FadeTo::create(0.5f, 255));
    n->runAction(MoveTo::create(0.5f, {0, 0}));
    // The first step plus 15 of 30 frames is halfway: from 127.5 towards 255 is about 191, and
    // from 50 towards 0 is 25.
    frames(16);
    EXPECT_NEAR(n->getOpacity(), 192, 1);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
}

TEST_F(Actions, StopByTagByObjectAndAll) {
    struct Case {
        const char* name;
        std::function<void(Node*, Action*)> stop;
        // Lengths of 1, 10 and 100 let the sum tell which move stopped: halting the second at 5
        // ends at 106, the third at 50 ends at 61, and all three at 55.5.
        float endX;
        size_t leftRunning;
    };
    // Three moves of 1, 10 and 100 run for half their time, then some are stopped.
    const Case cases[] = {
        {"by tag", [](Node* n, Action*) { n->stopActionByTag(2); }, 1 + 5 + 100, 2},
        {"by object", [](Node* n, Action* third) { n->stopAction(third); }, 1 + 10 + 50, 2},
        {"all", [](Node* n, Action*) { n->stopAllActions(); }, 0.5f + 5 + 50, 0},
        {"unknown tag", [](Node* n, Action*) { n->stopActionByTag(7); }, 111, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        Action* third = nullptr;
        for (int tag = 1; tag <= 3; ++tag) {
            Action* move = MoveBy::create(1, {float(tag == 1 ? 1 : tag == 2 ? 10 : 100), 0});
            move->setTag(tag);
            third = n->runAction(move);
        }
        EXPECT_EQ(n->getActionByTag(2)->getTag(), 2);
        frames(31);
        c.stop(n, third);
        EXPECT_EQ(n->getNumberOfRunningActions(), c.leftRunning);
        frames(40);
        EXPECT_NEAR(n->getPositionX(), c.endX, 1e-3);
        EXPECT_EQ(n->getActionByTag(2), nullptr);
    }
}

TEST_F(Actions, PausedNodeKeepsItsProgress) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(31);
    n->pause();
    EXPECT_TRUE(manager()->isTargetPaused(n));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    // An action added to a paused node waits with the rest. Frames 31 + 30 + 5 make 66, so its
    // first step is on 67, the first frame after resume.
    n->runAction(Sequence::create(mark("joined while paused")));
    frames(5);
    EXPECT_TRUE(fired.empty());
    n->resume();
    frames(30);
    EXPECT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(fired, std::vector<std::string>{"joined while paused@67"});
}

TEST_F(Actions, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* n = Node::create();
    // A node outside the running scene holds its actions back, so the start mark waits ten frames
    // and lands on 11. No parent holds the node meanwhile; the manager does, as the next test
    // shows.
    n->runAction(Sequence::create(mark("start"), MoveBy::create(1, {60, 0})));
    frames(10);
    EXPECT_TRUE(fired.empty());

    stage->addChild(n);
    frame();
    EXPECT_EQ(fired, std::vector<std::string>{"start@11"});
    frames(30);
    n->removeFromParentAndCleanup(false);  // exit pauses
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    stage->addChild(n);
    frames(30);
    EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(Actions, NodeIsHeldWhileItHasActions) {
    Node* n = createInstance<Tracked>();
    // Added through the manager as not paused, because runAction on a node off stage would wait.
    // The move takes 6 frames after the first step, so it ends on frame 7: the node is alive at 2
    // and gone by 8.
    manager()->addAction(MoveBy::create(0.1f, {6, 0}), n, false);
    frames(2);
    EXPECT_EQ(Tracked::alive, 1);
    frames(6);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(Actions, CallbackMayRemoveItsOwnNodeWithCleanup) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> remove;
    };
    const Case cases[] = {
        {"call", [] { return CallFuncN::create([](Node* self) { self->removeFromParent(); }); }},
        {"remove self", [] { return RemoveSelf::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        Node* n = createInstance<Tracked>();
        stage->addChild(n);
        n->runAction(Sequence::create(DelayTime::create(0.1f), c.remove(), mark("after removal")));
        // This action never ends by itself, so the node can go away only if removal also drops it.
        // Removal falls on frame 7, inside the 8 stepped.
        n->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
        frames(2);
        EXPECT_EQ(Tracked::alive, 1);
        frames(6);
        EXPECT_EQ(Tracked::alive, 0);
        EXPECT_EQ(stage->getChildrenCount(), 0u);
        EXPECT_TRUE(fired.empty());
    }
}

TEST_F(Actions, CallbackMayChangeOtherNodesAndRunNewActions) {
    Node* a = addNode();
    Node* victim = createInstance<Tracked>();
    stage->addChild(victim);
    Node* reparented = addNode();
    Node* holder = addNode();
    // Runs in frame 1 before the other two nodes have been updated. The removed victim must not
    // fire, while the reparented node, removed without cleanup, still makes its move in this
    // frame.
    a->runAction(CallFuncN::create([&](Node* self) {
        victim->removeFromParent();
        RefPtr<Node> keep(reparented);
        reparented->removeFromParentAndCleanup(false);
        holder->addChild(reparented);
        // An action started during an update waits for the next one, hence the mark on frame 2.
        self->runAction(mark("run from a callback"));
    }));
    victim->runAction(mark("victim"));
    reparented->runAction(MoveBy::create(0, {5, 0}));
    frame();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(reparented->getPositionX(), 5);
    frame();
    EXPECT_EQ(fired, std::vector<std::string>{"run from a callback@2"});
}

TEST_F(Actions, CallbackMayStopTheActionsOfItsNode) {
    Node* n = addNode();
    // Stopping from inside a sequence also cuts off the rest of that sequence, even the mark due
    // in the same step.
    n->runAction(Sequence::create(CallFuncN::create([](Node* self) { self->stopAllActions(); }), mark("stopped"),
                                  MoveBy::create(1, {1, 0})));
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, CallbackMayStartASceneChange) {
    Node* n = createInstance<Tracked>();
    stage->addChild(n);
    Scene* next = Scene::create();
    // The change takes effect after the actions of the frame: the next mark still fires on frame
    // 1, and the one 0.1 s later is gone with its node.
    n->runAction(Sequence::create(CallFunc::create([next] { Director::getInstance()->replaceScene(next); }),
                                  mark("same frame"), DelayTime::create(0.1f), mark("after the change")));
    n->runAction(RepeatForever::create(RotateBy::create(0.1f, 1)));
    // The old scene goes away with the change, so the pointer is dropped and addNode() must not be
    // called after this.
    stage = nullptr;
    frames(10);
    EXPECT_EQ(harness.runningScene(), next);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(fired, std::vector<std::string>{"same frame@1"});
}

TEST_F(Actions, ClonesRunOnTheirOwnAndKeepTheTag) {
    // Kept in a RefPtr because it is never run itself; it serves as a pattern for clone() and so
    // ends with no target.
    RefPtr<Sequence> shape(Sequence::create({MoveBy::create(0.5f, {10, 0}), RotateTo::create(0.5f, 45)}));
    shape->setTag(5);
    Node* first = addNode();
    Node* second = addNode();
    first->runAction(shape->clone());
    frames(31);
    second->runAction(shape->clone());
    frames(61);
    for (Node* n : {first, second}) {
        EXPECT_EQ(n->getPosition(), Vec2(10, 0));
        EXPECT_EQ(n->getRotation(), 45);
    }
    EXPECT_EQ(shape->getTarget(), nullptr);

    harness.log().clear();
    Action* running = first->runAction(shape->clone());
    // An action that already has a target is refused: the second node gets nothing, one log entry
    // is written, and the first node keeps it. Finding it by tag 5 also shows that clone() copies
    // the tag.
    second->runAction(running);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(harness.log().texts().size(), 1u);
    EXPECT_EQ(first->getActionByTag(5), running);
}

}  // namespace
