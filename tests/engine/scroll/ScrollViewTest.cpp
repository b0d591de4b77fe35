/*
 * Drives a scroll view with simulated fingers and frames and checks where its content offset ends
 * up: during a drag, after release, past an edge, in an animation and with a new container. The
 * fixture builds a fresh scene and view for each test, and the harness feeds touches to the view's
 * overrides, which note the call and pass it on. The offset is the container's position, so 600 ×
 * 300 of content in a 200 × 100 view rests between -400 and 0 sideways and between -200 and 0
 * vertically. Motion after a release needs frames, so tests step the harness before reading it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "director/Director.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "scene/Layer.h"
#include "scene/LayerColor.h"
#include "scene/Scene.h"
#include "scene/ScrollView.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A scroll view the way a list subclasses it: it keeps one finger only and writes down the order
// in which it is asked.
class ListLikeScrollView : public ScrollView {
public:
    static ListLikeScrollView* create(const Size& view) { return createInstance<ListLikeScrollView>(view); }
    using ScrollView::init;

    bool onTouchBegan(Touch* touch, Event* event) override {
        asked->push_back("view");
        // Emptied before the base class sees the touch, so a finger left from an earlier gesture
        // cannot count beside the new one; touchesHeld then shows what the base class added.
        _touches.clear();
        bool accepted = ScrollView::onTouchBegan(touch, event);
        touchesHeld = _touches.size();
        return accepted;
    }
    void onTouchMoved(Touch* touch, Event* event) override {
        // Keeps just the newest finger. The size check also guards the iterator arithmetic, since
        // end() - 1 is not valid on an empty list.
        if (_touches.size() > 1) _touches.erase(_touches.begin(), _touches.end() - 1);
        ScrollView::onTouchMoved(touch, event);
    }
    bool dragging() const { return _dragging; }

    // Points at the fixture's list, so the view and an item's listener can write into one
    // sequence. It is dereferenced on every touch and must be set before the first one.
    std::vector<std::string>* asked = nullptr;
    size_t touchesHeld = 0;
};

// A 200 × 100 view with its lower-left corner at (100, 100) over 600 × 300 of content, on a
// 640 × 960 screen of one pixel per point.
class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        harness.run(scene);
        view = ListLikeScrollView::create(Size(200, 100));
        view->asked = &asked;
        view->setPosition(100, 100);
        view->setContentSize(Size(600, 300));
        scene->addChild(view);
    }

    // Finger 0 goes down at `from` and moves by `step` `moves` times, one frame each.
    void drag(Vec2 from, Vec2 step, int moves) {
        // The finger stays down at from + step * moves, so the caller has to end the gesture with
        // release or touchCancel. A frame runs before each move, which gives the moves the time
        // between them that a throw is measured by.
        harness.touchDown(0, from);
        for (int i = 1; i <= moves; ++i) {
            harness.step();
            harness.touchMove(0, from + step * float(i));
        }
    }
    void release(Vec2 at) { harness.touchUp(0, at); }

    test::Harness harness;
    Scene* scene = nullptr;
    ListLikeScrollView* view = nullptr;
    std::vector<std::string> asked;
};

TEST_F(Scrolling, ADragMovesTheContentAlongTheDirection) {
    struct Case {
        const char* name;
        ScrollView::Direction direction;
        Vec2 offset;
    };
    // Three moves of (-10, -20/3) add up to (-30, -20); a direction that locks an axis leaves that
    // part at 0. As 20/3 has no exact float, the result is compared with a tolerance.
    const Case cases[] = {{"both", ScrollView::Direction::BOTH, {-30, -20}},
                          {"horizontal", ScrollView::Direction::HORIZONTAL, {-30, 0}},
                          {"vertical", ScrollView::Direction::VERTICAL, {0, -20}},
                          {"none", ScrollView::Direction::NONE, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setContentOffset(Vec2::ZERO());
        view->setDirection(c.direction);
        drag({200, 150}, {-10, -20.0f / 3}, 3);
        EXPECT_TRUE(view->getContentOffset().fuzzyEquals(c.offset, 1e-3f))
            << view->getContentOffset().x << ", " << view->getContentOffset().y;
        EXPECT_EQ(view->getContainer()->getPosition(), view->getContentOffset());
        // The cases share one view, so a finger, a glide or a slide back left over from this case
        // would shift the offset of the next.
        harness.touchCancel(0);
        view->unscheduleAllCallbacks();
        view->getContainer()->stopAllActions();
    }
}

TEST_F(Scrolling, TakesOnlyFingersOnTheVisibleView) {
    Node* holder = Node::create();
    view->removeFromParent();
    holder->addChild(view);
    scene->addChild(holder);
    struct Case {
        const char* name;
        Vec2 at;
        bool hideHolder;
        bool taken;
    };
    // The view covers x 100 to 300 and y 100 to 200. At offset 0 the content reaches on to x =
    // 700, so (350, 150) lies over content but 50 points outside the view. The third point is the
    // same as the first, so only the hidden parent can make the difference.
    const Case cases[] = {{"inside the view", {150, 150}, false, true},
                          {"over content outside the view", {350, 150}, false, false},
                          {"inside, an ancestor hidden", {150, 150}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holder->setVisible(!c.hideHolder);
        view->setContentOffset(Vec2::ZERO());
        drag(c.at, {-10, 0}, 2);
        EXPECT_EQ(view->dragging(), c.taken);
        EXPECT_EQ(view->getContentOffset().x, c.taken ? -20 : 0);
        harness.touchCancel(0);
        view->unscheduleAllCallbacks();
        view->getContainer()->stopAllActions();
    }
}

TEST_F(Scrolling, GlidesOnAfterReleaseAndSlowsToAStop) {
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setContentOffset(Vec2(-100, 0));
    drag({250, 150}, {-5, 0}, 3);
    // The finger lifts where its last move left it, 250 - 3 * 5 = 235, so the release itself adds
    // no distance and the offset is still -100 - 15 = -115.
    release({235, 150});
    EXPECT_FALSE(view->isDragging());
    // lastStep starts at the finger's own 5 points a frame, so even the first frame of the glide
    // may not be faster than the drag was. The step is old x minus new x, positive while the
    // content runs on to the left.
    float x = view->getContentOffset().x, lastStep = 5;
    EXPECT_EQ(x, -115);
    for (int frame = 0; frame < 120; ++frame) {
        harness.step();
        float step = x - view->getContentOffset().x;
        x = view->getContentOffset().x;
        EXPECT_GE(step, 0) << "frame " << frame;
        EXPECT_LE(step, lastStep + 1e-4f) << "frame " << frame;
        lastStep = step;
    }
    EXPECT_FALSE(view->isScrolling());
    EXPECT_LT(x, -115 - 50) << "it glides a good way after the finger lifts";
    // The end of the range is -400. Staying short of it shows that the glide ran out by slowing
    // down and was not stopped by the edge.
    EXPECT_GT(x, -400);
    EXPECT_EQ(view->getContentOffset().y, 0);

    drag({250, 150}, {-5, 0}, 3);
    // Ten frames without a move separate the last movement from the lift, which is what makes this
    // release differ from the one above.
    harness.step(10);
    release({235, 150});
    x = view->getContentOffset().x;
    harness.advance(1);
    EXPECT_EQ(view->getContentOffset().x, x) << "a finger that rested before lifting throws nothing";
}

TEST_F(Scrolling, SlidesBackIntoRangeWhenLeftPastAnEdge) {
    struct Case {
        const char* name;
        Size content;
        Vec2 start;
        Vec2 step;
        Vec2 rest;
    };
    // Content of 600 × 300 may rest at x from 200 - 600 = -400 to 0 and y from 100 - 300 = -200 to
    // 0. In the first case four steps of 20 pull x to 80, and it returns to 0. Content of 100 × 50
    // has no range to scroll: it rests at x = 0 and y = 100 - 50 = 50, its top edge on the view's
    // top.
    const Case cases[] = {
        {"past the left edge", {600, 300}, {0, -100}, {20, 0}, {0, -100}},
        {"past the right edge", {600, 300}, {-400, -100}, {-20, 0}, {-400, -100}},
        {"past the top and the bottom", {600, 300}, {-100, 0}, {0, 20}, {-100, 0}},
        {"content smaller than the view rests top-left", {100, 50}, {0, 50}, {15, -10}, {0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setContentSize(c.content);
        view->setContentOffset(c.start);
        drag({200, 150}, c.step, 4);
        EXPECT_EQ(view->getContentOffset(), c.start + c.step * 4) << "the finger can pull the content past the edge";
        release({200, 150});
        harness.advance(1.5);
        EXPECT_EQ(view->getContentOffset(), c.rest);
        EXPECT_FALSE(view->isScrolling());
    }
}

TEST_F(Scrolling, GlideAndBounceStopWithTheViewsTimersAndTheContainersActions) {
    view->setContentOffset(Vec2(0, -100));
    drag({200, 150}, {20, 0}, 4);
    release({200, 150});
    bool sliding = false;
    for (int frame = 0; frame < 60 && !sliding; ++frame) {
        harness.step();
        // The glide runs first and the way back starts some frames later, so the loop steps until
        // the container has an action, for 60 frames at most.
        sliding = view->getContainer()->getNumberOfRunningActions() > 0;
    }
    ASSERT_TRUE(sliding) << "the way back is an action on the container";
    // Both calls are needed: the first ends what runs on the view's timers, the second the slide
    // that runs on the container.
    view->unscheduleAllCallbacks();
    view->getContainer()->stopAllActions();
    const Vec2 stoppedAt = view->getContentOffset();
    harness.advance(1);
    EXPECT_EQ(view->getContentOffset(), stoppedAt);
    // Still past the left edge, so the content was halted on its way and had not simply arrived at
    // 0.
    EXPECT_GT(stoppedAt.x, 0);
}

TEST_F(Scrolling, AnimatedOffsetsSlideThereInTheirTime) {
    view->setContentOffsetInDuration(Vec2(-100, -50), 0.5f);
    harness.step(16);
    EXPECT_NEAR(view->getContentOffset().x, -50, 1);
    harness.step(16);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -50));
    view->setContentOffset(Vec2(-300, -200), true);
    // The animated form takes kBounceDuration; two spare frames make sure that the last step of
    // the action has run.
    harness.advance(ScrollView::kBounceDuration + 2 * test::Harness::kFrameSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, -200));
}

TEST_F(Scrolling, ItemsAreAskedBeforeTheView) {
    Node* item = Node::create();
    item->setContentSize(Size(50, 50));
    view->addChild(item);  // goes into the container
    ASSERT_EQ(item->getParent(), view->getContainer());
    auto* listener = EventListenerTouchOneByOne::create();
    // Takes any touch without looking at its position, and writes into the same list as the view
    // so that the order shows.
    listener->onTouchBegan = [this](Touch*, Event*) {
        asked.push_back("item");
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, item);

    harness.touchDown(0, {120, 120});
    EXPECT_EQ(asked, (std::vector<std::string>{"item", "view"}));
    EXPECT_EQ(view->touchesHeld, 1u);
    harness.touchMove(0, {110, 120});
    EXPECT_EQ(view->getContentOffset().x, -10) << "an item that takes the finger does not stop the scrolling";
    harness.touchUp(0, {110, 120});
}

TEST_F(Scrolling, ANewContainerTakesTheOldItemsOffStage) {
    Node* item = Node::create();
    view->getContainer()->addChild(item);
    // Holds a reference, because the view lets go of its old container in setContainer and the
    // checks below still ask it and its child.
    RefPtr<Node> old(view->getContainer());
    // Moved away from zero first, so that the zero offset expected below can only come from the
    // new container.
    view->setContentOffset(Vec2(-40, -30));
    view->setContainer(Layer::create());
    EXPECT_FALSE(item->isRunning());
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_TRUE(view->getContainer()->isRunning());
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO());
    view->setContentSize(Size(300, 100));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(300, 100));
    EXPECT_EQ(static_cast<Node*>(view)->getContentSize(), Size(200, 100)) << "the node itself stays the view";
}

TEST_F(Scrolling, ShowsItsContentOnlyInsideTheView) {
    view->getContainer()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 600, 300));
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        view->setClippingToBounds(clipping);
        EXPECT_EQ(view->isClippingToBounds(), clipping);
        harness.step();
        Image* screen = Director::getInstance()->getOpenGLView()->getRenderTarget()->readImage();
        auto alpha = [screen](int x, int y) {
            // Rows are stored from the top while y counts from the bottom, with four bytes to a
            // pixel and alpha last. On the 640 × 960 screen (150, 150) is row 809, byte (809 * 640
            // + 150) * 4 + 3.
            return screen->getData()[(size_t(screen->getHeight() - 1 - y) * screen->getWidth() + x) * 4 + 3];
        };
        EXPECT_EQ(alpha(150, 150), 255);
        // The last pixel inside the view's top right corner, as the view ends at 300 and 200. The
        // two points after it lie over content to the right of the view and above it, so they show
        // only without clipping; (50, 50) is outside the content and stays empty both times.
        EXPECT_EQ(alpha(299, 199), 255);
        EXPECT_EQ(alpha(350, 150), clipping ? 0 : 255);
        EXPECT_EQ(alpha(150, 250), clipping ? 0 : 255);
        EXPECT_EQ(alpha(50, 50), 0);
    }
}

}  // namespace
