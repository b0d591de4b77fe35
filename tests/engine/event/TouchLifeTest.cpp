/*
 * Changes listeners, nodes and fingers at awkward moments and checks who still gets called. The
 * first group removes or adds listeners from inside callbacks, the second registers listeners off
 * stage or repeatedly, and the third follows several fingers through one listener. A touch is a
 * sequence that starts with began; a listener whose began handler returns true has claimed it and
 * gets the later moved, ended or cancelled calls. Many expectations rest on that claim and on
 * later-added siblings being asked first.
 */
#include "DispatchFixture.h"

namespace engine::test {
namespace {

using RemovalDuringDispatch = DispatchTest;

// The handler returns true after removing its own listener. That claim must not count: the moved
// and ended events go to "back" alone, and the removal must not stop "back" from being asked in
// the same dispatch.
TEST_F(RemovalDuringDispatch, AListenerRemovingItselfIsNotCalledAgain) {
    listen(addNode(scene, "back"), true);
    auto* front = listen(addNode(scene, "front"), true);
    front->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("front began");
        dispatcher->removeEventListener(front);
        return true;
    };
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchMoved(0, {2, 2});
    dispatcher->touchEnded(0, {2, 2});
    EXPECT_EQ(takeHeard(), "front began, back began, back moved, back ended");
    EXPECT_FALSE(front->isRegistered());
}

// "back" has claimed the touch, but "front" is served first at the end and removes it, so "back"
// never hears its own ended call. "middle" lies between the two and must still be served.
TEST_F(RemovalDuringDispatch, AListenerRemovedByAnotherIsSkipped) {
    auto* back = listen(addNode(scene, "back"), true);
    listen(addNode(scene, "middle"), true);
    auto* front = listen(addNode(scene, "front"), true);
    front->onTouchEnded = [&](Touch*, Event*) {
        heard.push_back("front ended");
        dispatcher->removeEventListener(back);
    };
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchEnded(0, {1, 1});
    EXPECT_EQ(takeHeard(), "front began, middle began, back began, front ended, middle ended");
}

// The home screen removes every listener of its subtree from inside a touch end; a popup
// removes its own node from its button's handler.
TEST_F(RemovalDuringDispatch, RemovingAWholeSubtreeOrTheNodeBeingCalledIsSafe) {
    Node* screen = addNode(scene, "screen");
    listen(addNode(screen, "list"), true);
    listen(addNode(addNode(screen, "panel"), "item"), true);
    listen(addNode(scene, "popup"), true)->onTouchEnded = [&](Touch*, Event*) {
        heard.push_back("popup ended");
        // The true asks for the whole subtree. "screen" has no listener of its own; "list" is one
        // level below it and "item" two levels, under "panel".
        dispatcher->removeEventListenersForTarget(screen, true);
        scene->getChildByName("popup")->removeFromParent();
    };
    Node* top = addNode(scene, "top");
    listen(top, true)->onTouchEnded = [&](Touch*, Event*) {
        heard.push_back("top ended");
        top->removeFromParent();  // frees the node, its listener and this closure's owner
    };
    harness.step();  // the nodes now live only through their parents

    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchEnded(0, {1, 1});
    harness.step();
    // All four listeners claimed the touch. At the end "top" removes its own node, "popup" clears
    // the screen's subtree and then its own node, so "item" and "list" are gone before their turn
    // comes.
    EXPECT_EQ(takeHeard(), "top began, popup began, item began, list began, top ended, popup ended");
    EXPECT_EQ(scene->getChildByName("top"), nullptr);

    // No listener is left on any of the nodes, so a fresh tap is heard by nobody.
    tap();
    EXPECT_EQ(takeHeard(), "");
}

TEST_F(RemovalDuringDispatch, AListenerAddedDuringADispatchWaitsForTheNextEvent) {
    Node* back = addNode(scene, "back");
    Node* front = addNode(scene, "front", 5);
    // With a null node the listener is created but not registered. The retain() below keeps it
    // alive until a callback hands it to the dispatcher, and the release() at the end balances it.
    auto* late = listenAs("late", nullptr, true, false);
    late->retain();
    listen(back, true)->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("back began");
        // "front" has z 5, so this listener belongs ahead of "back", which is being called right
        // now. It must not be asked about the touch in progress, and it gets no ended call either,
        // having claimed nothing.
        dispatcher->addEventListenerWithSceneGraphPriority(late, front);
        return true;
    };
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchEnded(0, {1, 1});
    EXPECT_EQ(takeHeard(), "back began, back ended");
    // For the second touch "late" is asked first. The handler of "back" then adds it once more,
    // which has no effect because it is already registered.
    dispatcher->touchBegan(1, {1, 1});
    EXPECT_EQ(takeHeard(), "late began, back began");
    dispatcher->touchEnded(1, {1, 1});
    late->release();
}

TEST_F(RemovalDuringDispatch, RecursiveRemovalReachesEveryNodeUnderTheTarget) {
    Node* screen = addNode(scene, "screen");
    Node* child = addNode(screen, "child");
    Node* grandchild = addNode(child, "grandchild");
    auto* own = listen(screen, true);
    auto* direct = listen(child, true);
    auto* deep = listen(grandchild, true);
    // A listener of another kind on the deepest node shows that removal by target is not limited
    // to touch listeners.
    auto* custom = EventListenerCustom::create("onBack", [](EventCustom*) {});
    dispatcher->addEventListenerWithSceneGraphPriority(custom, grandchild);
    auto* outside = listen(addNode(scene, "outside"), true);

    // Without the second argument just the listeners of this one node go: the parent's and the
    // grandchild's stay registered.
    dispatcher->removeEventListenersForTarget(child);
    EXPECT_TRUE(own->isRegistered());
    EXPECT_FALSE(direct->isRegistered());
    EXPECT_TRUE(deep->isRegistered());

    // "child" lost its listener above, yet the walk must still pass through it to reach
    // "grandchild".
    dispatcher->removeEventListenersForTarget(screen, true);
    EXPECT_FALSE(own->isRegistered());
    EXPECT_FALSE(deep->isRegistered());
    EXPECT_FALSE(custom->isRegistered());
    EXPECT_TRUE(outside->isRegistered());
}

using Registration = DispatchTest;

TEST_F(Registration, ListenersOfANodeOffStageGetNothingUntilItEnters) {
    Node* node = Node::create();
    node->setName("sprite");
    // The node leaves its parent and is added elsewhere further down, so the test holds its own
    // reference in between. The release() at the end gives it back.
    node->retain();
    listen(node, true);
    tap();
    EXPECT_EQ(takeHeard(), "");
    EXPECT_FALSE(dispatcher->hasTouchListener(node));  // what a tool looking for targets sees

    scene->addChild(node);
    tap();
    EXPECT_EQ(takeHeard(), "sprite began, sprite ended");
    EXPECT_TRUE(dispatcher->hasTouchListener(node));

    // Pausing silences the node's listener without unregistering it, and hasTouchListener()
    // reports the node as having none until resume().
    node->pause();
    tap();
    EXPECT_EQ(takeHeard(), "");
    EXPECT_FALSE(dispatcher->hasTouchListener(node));
    node->resume();

    // With false the listener stays with the node: it is silent off stage and works again below
    // without being registered a second time.
    node->removeFromParentAndCleanup(false);
    tap();
    EXPECT_EQ(takeHeard(), "");

    Node* layer = Node::create();
    // The node joins the layer while the layer itself is still off stage, so the listener has to
    // wake up when an ancestor enters, not just when its own node is added.
    layer->addChild(node);
    scene->addChild(layer);
    tap();
    EXPECT_EQ(takeHeard(), "sprite began, sprite ended");
    node->release();
}

// Widgets keep one listener and register it at every entrance end, unregister it at every exit.
TEST_F(Registration, TheSameListenerObjectCanBeRegisteredAgainAndAgain) {
    Node* node = addNode(scene, "sprite");
    auto* listener = listenAs("sprite", nullptr, true, false);
    listener->retain();
    // The count with nothing but the test's own references. Each round has to come back to this
    // number, which shows that registering and unregistering balance, repeated calls included.
    const unsigned owned = listener->getReferenceCount();

    dispatcher->removeEventListener(listener);  // not registered: harmless
    for (int round = 0; round < 3; ++round) {
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);  // already in: ignored
        dispatcher->addEventListenerWithFixedPriority(listener, -1);         // likewise
        // The ignored fixed-priority call must not have detached the listener from its node, and
        // the tap below must be heard once and not two or three times.
        EXPECT_EQ(listener->getAssociatedNode(), node);
        tap();
        EXPECT_EQ(takeHeard(), "sprite began, sprite ended") << "round " << round;
        dispatcher->removeEventListener(listener);
        dispatcher->removeEventListener(listener);
        EXPECT_EQ(listener->getReferenceCount(), owned);
        tap();
        EXPECT_EQ(takeHeard(), "");
    }
    listener->release();
}

// The same listener is back on the same node before the finger moves, but its claim was lost with
// the removal. It has to see a new began to get later events, so the rest of this touch passes it
// by.
TEST_F(Registration, RemovingAListenerDropsItsClaimsOnFingersStillDown) {
    auto* listener = listen(addNode(scene, "sprite"), true);
    Node* node = listener->getAssociatedNode();
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->removeEventListener(listener);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher->touchMoved(0, {2, 2});
    dispatcher->touchEnded(0, {2, 2});
    EXPECT_EQ(takeHeard(), "sprite began");
}

using Fingers = DispatchTest;

// One recorded callback. `touch` is a plain pointer that holds no reference; it serves mainly to
// compare which object a callback was given.
struct Seen {
    int id;
    Touch* touch;
    std::string phase;
};

// One listener that claims every finger and records what it saw.
EventListenerTouchOneByOne* recordFingers(DispatchTest& t, std::vector<Seen>& seen) {
    auto* listener = EventListenerTouchOneByOne::create();
    // The callbacks write to `seen` through a reference, so the caller's vector has to outlive the
    // dispatching.
    listener->onTouchBegan = [&seen](Touch* touch, Event*) {
        seen.push_back({touch->getId(), touch, "began"});
        return true;
    };
    listener->onTouchMoved = [&seen](Touch* touch, Event*) { seen.push_back({touch->getId(), touch, "moved"}); };
    listener->onTouchEnded = [&seen](Touch* touch, Event*) { seen.push_back({touch->getId(), touch, "ended"}); };
    listener->onTouchCancelled = [&seen](Touch* touch, Event*) {
        seen.push_back({touch->getId(), touch, "cancelled"});
    };
    t.dispatcher->addEventListenerWithSceneGraphPriority(listener, t.addNode(t.scene, "photo"));
    return listener;
}

// Turns the record into one comparable line, for instance "0 began, 1 began, 0 moved": finger id,
// then phase, in the order of the calls.
std::string phases(const std::vector<Seen>& seen) {
    std::string out;
    for (const Seen& s : seen) out += (out.empty() ? "" : ", ") + std::to_string(s.id) + " " + s.phase;
    return out;
}

// Whether a finger counts is decided when it goes down. Finger 1 arrives while finger 0 is down
// and multi-touch is off, so its moved and ended events are dropped even though multi-touch is on
// by then.
TEST_F(Fingers, ASecondFingerIsIgnoredFromDownToUpWhileMultiTouchIsOff) {
    std::vector<Seen> seen;
    recordFingers(*this, seen);
    ASSERT_FALSE(dispatcher->isMultipleTouchEnabled());

    dispatcher->touchBegan(0, {10, 10});
    dispatcher->touchBegan(1, {50, 50});
    dispatcher->setMultipleTouchEnabled(true);  // too late for the finger already down
    dispatcher->touchMoved(1, {60, 60});
    dispatcher->touchMoved(0, {20, 20});
    dispatcher->touchEnded(1, {60, 60});
    dispatcher->touchEnded(0, {20, 20});
    EXPECT_EQ(phases(seen), "0 began, 0 moved, 0 ended");
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
}

TEST_F(Fingers, TwoFingersThroughOneListenerKeepTheirOwnTouchObjects) {
    std::vector<Seen> seen;
    recordFingers(*this, seen);
    dispatcher->setMultipleTouchEnabled(true);

    dispatcher->touchBegan(0, {10, 10});
    dispatcher->touchBegan(1, {100, 100});
    dispatcher->touchMoved(0, {15, 12});
    // Finger 0 is still down here, so its Touch can be read. seen[0] is the began call of finger 0
    // and seen[1] that of finger 1, since both went down before anything moved.
    Touch* first = seen[0].touch;
    EXPECT_EQ(first->getStartLocation(), Vec2(10, 10));
    EXPECT_EQ(first->getPreviousLocation(), Vec2(10, 10));
    EXPECT_EQ(first->getLocation(), Vec2(15, 12));
    // Current minus previous location: (15 - 10, 12 - 10) = (5, 2). This is the first move, so the
    // previous location is still the start.
    EXPECT_EQ(first->getDelta(), Vec2(5, 2));
    dispatcher->touchMoved(1, {90, 100});
    dispatcher->touchEnded(0, {15, 12});
    dispatcher->touchMoved(1, {80, 100});
    dispatcher->touchEnded(1, {80, 100});

    EXPECT_EQ(phases(seen), "0 began, 1 began, 0 moved, 1 moved, 0 ended, 1 moved, 1 ended");
    // Each callback must have been given the object its finger began with, also after finger 0 has
    // lifted and finger 1 goes on.
    for (const Seen& s : seen) EXPECT_EQ(s.touch, s.id == 0 ? seen[0].touch : seen[1].touch);
    EXPECT_NE(seen[0].touch, seen[1].touch);
}

TEST_F(Fingers, ACancelReachesTheClaimersAndTheFingerIsForgotten) {
    listen(addNode(scene, "refuser"), false);
    std::vector<Seen> seen;
    recordFingers(*this, seen);
    dispatcher->setMultipleTouchEnabled(true);
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchBegan(1, {2, 2});
    // Cancels finger 0 alone; finger 1 stays down until cancelAllTouches() ends it with a
    // cancelled call of its own.
    dispatcher->touchCancelled(0);
    dispatcher->touchMoved(0, {3, 3});  // the finger's later events are ignored
    dispatcher->touchEnded(0, {3, 3});
    EXPECT_EQ(phases(seen), "0 began, 1 began, 0 cancelled");
    dispatcher->cancelAllTouches();
    EXPECT_EQ(phases(seen), "0 began, 1 began, 0 cancelled, 1 cancelled");
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    // "refuser" lies behind the recording listener and is asked once for each finger. It claimed
    // neither, so no cancel reaches it.
    EXPECT_EQ(takeHeard(), "refuser began, refuser began");
}

// Multi-touch is off here, yet the second down with id 0 is accepted: the old touch is cancelled
// first, so the new one is again the sole finger.
TEST_F(Fingers, AFingerDownAgainWithoutItsUpCancelsTheOldTouch) {
    std::vector<Seen> seen;
    recordFingers(*this, seen);
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchBegan(0, {5, 5});
    dispatcher->touchEnded(0, {5, 5});
    EXPECT_EQ(phases(seen), "0 began, 0 cancelled, 0 began, 0 ended");
}

}  // namespace
}  // namespace engine::test
