/*
 * Pins down the order in which listeners are asked about a touch, and how a claim can keep it from
 * those further back. The first part is a table: a row builds a small scene whose listeners refuse
 * the touch without swallowing it, so a single tap walks through the complete order. The second
 * part uses claiming and swallowing listeners, where the walk ends early. In both, front-most
 * means last drawn, which depends on z and on the order in which children were added.
 */
#include <functional>

#include "DispatchFixture.h"

namespace engine::test {
namespace {

// One row of the table. `build` creates the nodes and listeners in the running test's fixture, and
// `what` is printed if the order differs.
struct OrderCase {
    const char* what;
    std::function<void(DispatchTest&)> build;
    const char* asked;  // the began calls, front-most first
};

// Adds the parameter interface to the existing fixture, so the rows can use the same helpers as
// the plain tests.
class FrontMostFirst : public DispatchTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FrontMostFirst, AsksListenersInReverseDrawingOrder) {
    GetParam().build(*this);
    tap();
    std::string began;
    for (const std::string& s : heard) {
        // " began" has 6 characters, so "minus5 began" is cut down to "minus5". Entries with
        // another ending are left out.
        if (s.ends_with(" began")) began += (began.empty() ? "" : ", ") + s.substr(0, s.size() - 6);
    }
    EXPECT_EQ(began, GetParam().asked) << GetParam().what;
}

// Passing no node leaves the listener unregistered, free to be added with a fixed priority
// instead. It refuses the touch, like the others in the table.
void fixed(DispatchTest& t, const std::string& name, int priority) {
    t.dispatcher->addEventListenerWithFixedPriority(t.listenAs(name, nullptr, false, false), priority);
}

const OrderCase kOrderCases[] = {
    {"higher z first",
     [](DispatchTest& t) {
         t.listen(t.addNode(t.scene, "a", 1), false);
         t.listen(t.addNode(t.scene, "b", 0), false);
     },
     "a, b"},
    {"equal z: the later-added child first",
     [](DispatchTest& t) {
         t.listen(t.addNode(t.scene, "a"), false);
         t.listen(t.addNode(t.scene, "b"), false);
     },
     "b, a"},
    {"a child in front of its parent",
     [](DispatchTest& t) {
         Node* p = t.addNode(t.scene, "p");
         t.listen(p, false);
         t.listen(t.addNode(p, "c"), false);
     },
     "c, p"},
    {"a negative-z child behind its parent",
     [](DispatchTest& t) {
         Node* p = t.addNode(t.scene, "p");
         t.listen(t.addNode(p, "c", -1), false);
         t.listen(p, false);
     },
     "p, c"},
    {"a negative-z child still in front of the parent's earlier siblings",
     [](DispatchTest& t) {
         // z sorts siblings under one parent. The -1 puts c behind p but not behind s, because p's
         // whole subtree is drawn after s.
         t.listen(t.addNode(t.scene, "s"), false);
         Node* p = t.addNode(t.scene, "p");
         t.listen(p, false);
         t.listen(t.addNode(p, "c", -1), false);
     },
     "p, c, s"},
    {"a whole later subtree before an earlier one",
     [](DispatchTest& t) {
         Node* p1 = t.addNode(t.scene, "p1");
         t.listen(p1, false);
         t.listen(t.addNode(p1, "c1"), false);
         t.listen(t.addNode(t.scene, "p2"), false);
     },
     "p2, c1, p1"},
    {"a high z inside a lower sibling stays behind the higher sibling",
     [](DispatchTest& t) {
         // The 100 of a1 counts among the children of a. Against b it is a's own z that is
         // compared, 1 against 2, so b is asked first.
         Node* a = t.addNode(t.scene, "a", 1);
         t.listen(a, false);
         t.listen(t.addNode(a, "a1", 100), false);
         t.listen(t.addNode(t.scene, "b", 2), false);
     },
     "b, a1, a"},
    {"reordering to the same z brings a node in front of that z",
     [](DispatchTest& t) {
         Node* a = t.addNode(t.scene, "a");
         t.listen(a, false);
         t.listen(t.addNode(t.scene, "b"), false);
         // Both nodes have z 0 and b was added later, so b would be in front. Reordering a to the
         // z it already has makes it the latest arrival.
         t.scene->reorderChild(a, 0);
     },
     "a, b"},
    {"hidden and fully transparent nodes are asked all the same",
     [](DispatchTest& t) {
         Node* a = t.addNode(t.scene, "a", 1);
         a->setVisible(false);
         t.listen(a, false);
         Node* b = t.addNode(t.scene, "b");
         b->setOpacity(0);
         t.listen(b, false);
     },
     "a, b"},
    {"two listeners on one node: the later-registered first",
     [](DispatchTest& t) {
         Node* a = t.addNode(t.scene, "a");
         t.listenAs("first", a, false, false);
         t.listenAs("second", a, false, false);
     },
     "second, first"},
    {"fixed priorities below 0 before the scene graph, the others after, lower first",
     [](DispatchTest& t) {
         // Registered out of order on purpose. plus1 and plus1b share priority 1 and keep their
         // registration order, unlike two listeners on one node, where the later one goes first.
         fixed(t, "plus2", 2);
         fixed(t, "plus1", 1);
         fixed(t, "minus1", -1);
         t.listen(t.addNode(t.scene, "a"), false);
         fixed(t, "minus5", -5);
         fixed(t, "plus1b", 1);
     },
     "minus5, minus1, a, plus1, plus1b, plus2"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrontMostFirst, ::testing::ValuesIn(kOrderCases));

using Swallowing = DispatchTest;

TEST_F(Swallowing, AClaimingSwallowerHidesTheTouchForItsWholeLife) {
    listen(addNode(scene, "back"), true);
    // The third argument makes the listener swallow what it claims. "back" is never asked about
    // the touch, so it gets no moved or ended call either.
    listen(addNode(scene, "front"), true, true);
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchMoved(0, {2, 2});
    dispatcher->touchEnded(0, {3, 3});
    EXPECT_EQ(takeHeard(), "front began, front moved, front ended");
}

TEST_F(Swallowing, ASwallowerThatRefusesLetsTheTouchThrough) {
    // The swallow flag takes effect together with a claim: "front" is set to swallow, but it
    // answers false, so the touch goes on to "back".
    listen(addNode(scene, "back"), true);
    listen(addNode(scene, "front"), false, true);
    tap();
    EXPECT_EQ(takeHeard(), "front began, back began, back ended");
}

TEST_F(Swallowing, ClaimsWithoutSwallowingAreAllServedInOrder) {
    listen(addNode(scene, "back"), true);
    listen(addNode(scene, "middle"), false);
    auto* front = listen(addNode(scene, "front"), true);
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->touchMoved(0, {2, 2});
    EXPECT_EQ(takeHeard(), "front began, middle began, back began, front moved, back moved");

    // The flag is read at every event: swallowing now hides the rest of this touch from "back".
    front->setSwallowTouches(true);
    // "back" still holds its claim on this touch, yet from here on it hears nothing, not even the
    // end.
    dispatcher->touchMoved(0, {3, 3});
    dispatcher->touchEnded(0, {3, 3});
    EXPECT_EQ(takeHeard(), "front moved, front ended");
}

TEST_F(Swallowing, ADisabledListenerNeitherHearsNorSwallows) {
    listen(addNode(scene, "back"), true);
    auto* front = listen(addNode(scene, "front"), true, true);
    front->setEnabled(false);
    tap();
    EXPECT_EQ(takeHeard(), "back began, back ended");
}

// A node whose transform cannot be inverted (the closed tool chooser at scale 0) must not count
// a touch as inside, or its buttons would take taps meant for what lies behind.
TEST_F(Swallowing, ANodeAtScaleZeroContainsNoTouch) {
    Node* behind = addNode(scene, "behind");
    listen(behind, true, true);
    Node* chooser = addNode(scene, "chooser");
    // The scale is set on the parent. The button's own transform is ordinary, so the test must
    // fail through the chain of parents.
    chooser->setScale(0);
    Node* button = addNode(chooser, "button");
    button->setContentSize({640, 960});
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        Rect content(Vec2(), button->getContentSize());
        // Two ways to hit-test are tried, in the button's own space and against its box in the
        // parent's space. Both go through the chooser's transform, so neither may report a hit at
        // scale 0.
        bool inLocal = content.containsPoint(button->convertTouchToNodeSpace(touch));
        bool inParent = button->getBoundingBox().containsPoint(chooser->convertToNodeSpace(touch->getLocation()));
        heard.push_back(inLocal || inParent ? "button took it" : "button refused");
        return inLocal || inParent;
    };
    listener->setSwallowTouches(true);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, button);
    // The origin, the centre and a point just inside the far corner of the 640 by 960 button.
    for (Vec2 at : {Vec2(0, 0), Vec2(320, 480), Vec2(639, 959)}) tap(0, at);
    EXPECT_EQ(takeHeard(),
              "button refused, behind began, behind ended, button refused, behind began, behind ended, "
              "button refused, behind began, behind ended");

    chooser->setScale(1);
    tap(0, {320, 480});
    // At scale 1 the centre lies inside, so the button claims and swallows the tap and "behind"
    // hears nothing. There is one entry because no ended handler is set.
    EXPECT_EQ(takeHeard(), "button took it");
}

}  // namespace
}  // namespace engine::test
