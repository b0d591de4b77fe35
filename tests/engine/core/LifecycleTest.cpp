/*
 * Checks the order in which nodes receive their enter, exit and cleanup hooks, and what happens to
 * timers, actions and listeners when a node enters, leaves or is freed. Recorded nodes append
 * "name.hook" lines to a shared Journal, which the tests compare with the expected list. A removed
 * node lives on until the pool drains at the end of the frame, so a test that needs one after a
 * step has to retain it.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "action/ActionInstant.h"
#include "director/Director.h"
#include "director/Scheduler.h"
#include "event/EventCustom.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerCustom.h"
#include "support/Harness.h"

namespace engine::test {
namespace {

// The second flag counts only when the parent is running. A node's children run each hook before
// the node itself does, and the whole subtree has entered before any "entered" hook is run.
struct AddCase {
    const char* what;
    bool parentRunning;
    bool parentEntranceFinished;
    Journal expected;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.what; }

class AddingToAParent : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddingToAParent, RunsTheHooksThatTheParentHasReached) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    // The scene gets no journal, so its own hooks do not show up in the expected lists.
    auto* scene = RecordedScene::create(nullptr, "scene");
    auto* parent = Node::create();
    scene->addChild(parent);
    if (GetParam().parentRunning) {
        h.run(scene);
        // Takes back the finished entrance while the scene keeps running, which is the state of a
        // scene in the middle of a transition.
        if (!GetParam().parentEntranceFinished) scene->onExitTransitionDidStart();
    } else {
        // The scene is about to drop its reference, so the test holds one of its own until the
        // release at the end.
        parent->retain();
        scene->removeChild(parent, false);
    }

    auto* child = RecordedNode::create(&journal, "child");
    auto* grandchild = RecordedNode::create(&journal, "grandchild");
    // Joined before the child has a running parent, so that the one addChild() below has to carry
    // both levels through their hooks.
    child->addChild(grandchild);
    parent->addChild(child);
    EXPECT_EQ(journal, GetParam().expected);
    EXPECT_EQ(child->isRunning(), GetParam().parentRunning);

    if (!GetParam().parentRunning) parent->release();
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, AddingToAParent,
    ::testing::Values(AddCase{"EnteredParent", true, true,
                              {"grandchild.enter", "child.enter", "grandchild.entered", "child.entered"}},
                      AddCase{"ParentStillInItsEntrance", true, false, {"grandchild.enter", "child.enter"}},
                      AddCase{"ParentOffStage", false, false, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Each phase goes through the whole subtree, children first, before the next phase starts:
// exitStart, then exit, then cleanup if it was asked for.
struct RemoveCase {
    const char* what;
    bool cleanup;
    Journal expected;
};
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.what; }

class RemovingFromARunningParent : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemovingFromARunningParent, ExitsAndCleansUpOnlyWhenAsked) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    auto* scene = Scene::create();
    auto* child = RecordedNode::create(&journal, "child");
    child->addChild(RecordedNode::create(&journal, "grandchild"));
    scene->addChild(child);
    h.run(scene);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    // Removal drops the scene's reference and h.step() drains the pool, yet the child is still
    // examined afterwards.
    child->retain();
    // Drops the enter hooks that h.run() caused, so that only the removal is compared.
    journal.clear();

    child->removeFromParentAndCleanup(GetParam().cleanup);
    EXPECT_EQ(journal, GetParam().expected);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(child->isRunning());
    // Cleanup deletes the timer, while a plain detach leaves it registered, so it could go on if
    // the node were added again.
    EXPECT_EQ(child->isScheduled("tick"), !GetParam().cleanup);
    h.step(3);
    EXPECT_EQ(ticks, 0) << "a node off stage keeps its timers paused";
    child->release();
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, RemovingFromARunningParent,
                         ::testing::Values(RemoveCase{"WithCleanup", true,
                                                      {"grandchild.exitStart", "child.exitStart", "grandchild.exit",
                                                       "child.exit", "grandchild.cleanup", "child.cleanup"}},
                                           RemoveCase{"Detached", false,
                                                      {"grandchild.exitStart", "child.exitStart", "grandchild.exit",
                                                       "child.exit"}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Lifecycle, TimersAndActionsSetUpOffStageStartWhenTheNodeEnters) {
    Harness h;
    auto* scene = Scene::create();
    h.run(scene);
    auto* node = Node::create();
    // The node has no parent during the five steps below, and without this reference the first of
    // them would free it.
    node->retain();
    int ticks = 0, calls = 0;
    // With a delay of 0 the timer is due at the first update that the node takes part in, which is
    // the single step after addChild().
    node->scheduleOnce([&](float) { ++ticks; }, 0, "once");
    node->runAction(CallFunc::create([&] { ++calls; }));
    h.step(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(calls, 0);

    scene->addChild(node);
    EXPECT_EQ(calls, 0) << "an action's first step comes at the next update";
    h.step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(calls, 1);
    node->release();
}

TEST(Lifecycle, ANodeMayRemoveItselfFromItsOwnHooks) {
    for (const char* hook : {"enter", "entered", "exitStart", "exit"}) {
        SCOPED_TRACE(hook);
        Journal journal;  // outlives the harness, whose reset still runs hooks
        Harness h;
        auto* scene = Scene::create();
        h.run(scene);
        auto* node = RecordedNode::create(&journal, "node");
        // The hook name arrives without the node's name, so it can be compared directly with the
        // loop's value.
        node->onHook = [node, hook](const std::string& now) {
            if (now == hook) node->removeFromParent();
        };
        scene->addChild(node);
        // For "enter" and "entered" the node is already gone, so this has to put up with a node
        // that is no longer a child. For "exitStart" and "exit" the node's own removal is nested
        // inside this one, and the exit hook must still run just once. The pointer stays valid
        // because the pool holds the node until the step below.
        scene->removeChild(node);
        h.step();
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        EXPECT_EQ(journal.back(), "node.freed");
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "node.exit"), 1);
    }
}

TEST(Lifecycle, ANodeMayRemoveItselfInsideItsOwnTimer) {
    Journal journal;  // outlives the harness, whose reset still runs hooks
    Harness h;
    auto* scene = Scene::create();
    auto* node = RecordedNode::create(&journal, "node");
    scene->addChild(node);
    h.run(scene);
    int ticks = 0;
    node->schedule(
        [&](float) {
            ++ticks;
            node->removeFromParent();
        },
        0.1f, "bye");
    // Long enough for several firings at 0.1 seconds, so a count of 1 shows that the timer died
    // with the removal made inside its own callback.
    h.advance(0.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(journal.back(), "node.freed");
}

TEST(Lifecycle, AFreedNodeLeavesNoRegistrationBehind) {
    Harness h;
    auto* scene = Scene::create();
    h.run(scene);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    int calls = 0;
    auto* node = Node::create();
    scene->addChild(node);
    node->schedule([&](float) { ++calls; }, "t");
    node->scheduleUpdate();
    auto* listener = EventListenerCustom::create("ping", [&](EventCustom*) { ++calls; });
    // Keeps the listener alive past the node, so that it can still be asked whether it is
    // registered.
    listener->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // Used only as a lookup key. Once the node is freed, the address must not be dereferenced.
    const void* stale = node;
    scene->removeChild(node, false);  // detached, not cleaned up: still registered, paused
    // Proves that the timer outlived the detach; otherwise the checks after the step would pass
    // without the node's destruction having done anything.
    ASSERT_TRUE(scheduler->isScheduled("t", stale));

    h.step();  // the pool lets go of the node at the end of this frame
    EXPECT_FALSE(scheduler->isScheduled("t", stale));
    EXPECT_FALSE(scheduler->isUpdateScheduled(stale));
    EXPECT_FALSE(listener->isRegistered());
    h.customEvent("ping");
    h.step(2);
    EXPECT_EQ(calls, 0);
    listener->release();
}

}  // namespace
}  // namespace engine::test
