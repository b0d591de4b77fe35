/*
 * Checks the scrolling list through simulated touches: the layout of its items, the choice between
 * tap and scroll, and the exchange of adapters. While a finger is down the list remembers the item
 * under it, keeps it locked in place and reports a click through the adapter. Movement along the
 * list turns the touch into a scroll and forgets the item; movement across it leaves the touch
 * with the item. The small adapters supply items of chosen sizes or one draggable bowl, and
 * ListTest records the clicks for the tests to compare.
 */
#include <string>
#include <vector>

#include "EventSpriteTestSupport.h"
#include "event/Touch.h"
#include "widgets/Button.h"
#include "widgets/MoveSprite.h"
#include "widgets/MyBaseAdapter.h"
#include "widgets/MyScollView.h"

using namespace engine;
using Direction = ScrollView::Direction;

namespace {

// Opaque buttons of the given sizes.
class SizedAdapter : public MyBaseAdapter {
public:
    static SizedAdapter* create(const std::vector<Size>& sizes) { return createInstance<SizedAdapter>(sizes); }
    bool init(const std::vector<Size>& list) {
        sizes = list;
        // The base counts its paths, so it gets one for each size; getItem builds from the sizes
        // and reads no path.
        return MyBaseAdapter::init(std::vector<std::string>(list.size()));
    }
    EventSprite* getItem(int index) override {
        // Throws std::out_of_range for a bad index, where the base class gives null and logs a
        // line.
        const Size& s = sizes.at(index);
        return Button::createWithTex(widgetstest::opaquePicture(int(s.width), int(s.height)));
    }

private:
    std::vector<Size> sizes;
};

// Bowls (260 × 150) the player can pull out of the list.
class BowlAdapter : public MyBaseAdapter {
public:
    static BowlAdapter* create() { return createInstance<BowlAdapter>(std::vector<std::string>(1)); }
    EventSprite* getItem(int) override { return MoveSprite::create("image_ld/bowl0.png"); }
};

// Shows the item under the finger.
class ProbeList : public MyScollView {
public:
    // Null after the touch ends and as soon as it has become a scroll, even with the finger still
    // down.
    EventSprite* held() const { return touchedItem; }
};

struct Click {
    EventSprite* item;
    int index;
    MyScollView* list;
};

class ListTest : public widgetstest::WidgetTest {
protected:
    // A list on the screen at (320, 480), showing `adapter`; clicks are written to `clicks`.
    ProbeList* addList(Direction direction, Size view, MyBaseAdapter* adapter, float space = 10) {
        ProbeList* list = createInstance<ProbeList>(view.width, view.height);
        // Direction and gap come before setAdapter, which builds and places the items from them.
        list->setDirection(direction);
        list->setSpace(space);
        list->setPosition(Vec2(320, 480));
        adapter->setItemClick([this](EventSprite* item, int index, MyScollView* l) { clicks.push_back({item, index, l}); });
        list->setAdapter(adapter);
        screen->addChild(list);
        return list;
    }
    // Items of this list are placed by their centre, and their position is in the container's
    // space. Converting through the parent therefore follows the scrolling.
    static Vec2 worldCentre(EventSprite* item) { return item->getParent()->convertToWorldSpace(item->getPosition()); }
    // The moves are offsets from `from`, not from the move before. The finger lifts at the last
    // one, or where it came down when there are none.
    void drag(Vec2 from, const std::vector<Vec2>& moves) {
        harness.touchDown(0, from);
        for (const Vec2& m : moves) harness.touchMove(0, from + m);
        harness.touchUp(0, from + (moves.empty() ? Vec2() : moves.back()));
    }

    std::vector<Click> clicks;
};

TEST_F(ListTest, LaysItemsOutInOneRowOrColumn) {
    struct Case {
        const char* name;
        Direction direction;
        Size view;
        float left, right, top, bottom;
        std::vector<Size> items;
        std::vector<Vec2> centres;
        Size content;
        Vec2 offset;
    };
    // In the third case the tall item decides the height: centres at 5 + 200 / 2 = 105 instead of
    // 154 / 2 = 77, and a content of 105 + 100 + 3 = 208. Its width is 30 + 100 + 20 + 60 + 10 + 7
    // = 227. The column has a single gap between items and none after the last, 3 · 100 + 2 · 10 =
    // 320, and the offset 700 − 320 = 380 brings its top to the top of the view.
    const Case cases[] = {
        // Neighbours of a row stand two gaps apart, and one gap stays after the last.
        {"row", Direction::HORIZONTAL, {600, 154}, 0, 0, 0, 0, {{100, 80}, {100, 80}}, {{50, 77}, {170, 77}},
         {230, 117}, {0, 0}},
        {"both directions lay out as a row", Direction::BOTH, {600, 154}, 0, 0, 0, 0, {{100, 80}, {100, 80}},
         {{50, 77}, {170, 77}}, {230, 117}, {0, 0}},
        {"row with margins and a tall item", Direction::HORIZONTAL, {600, 154}, 30, 7, 3, 5, {{100, 80}, {60, 200}},
         {{80, 105}, {180, 105}}, {227, 208}, {0, 0}},
        // Item 0 on top, shown at the top of the view.
        {"column", Direction::VERTICAL, {640, 700}, 0, 0, 0, 0, {{200, 100}, {200, 100}, {200, 100}},
         {{320, 270}, {320, 160}, {320, 50}}, {420, 320}, {0, 380}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyScollView* list = MyScollView::create(c.view.width, c.view.height);
        ASSERT_NE(list, nullptr);
        list->setDirection(c.direction);
        list->setSpace(10);
        list->setMarginLeft(c.left);
        list->setMarginRight(c.right);
        list->setMarginTop(c.top);
        list->setMarginBottom(c.bottom);
        list->setAdapter(SizedAdapter::create(c.items));
        ASSERT_EQ(list->getItems().size(), c.centres.size());
        for (size_t i = 0; i < c.centres.size(); ++i) {
            EventSprite* item = list->getItems()[i];
            EXPECT_EQ(item->getPosition(), c.centres[i]) << i;
            EXPECT_EQ(item->getParent(), list->getContainer());
            EXPECT_TRUE(item->beganCallback && item->endedCallback);
        }
        EXPECT_EQ(list->getContentSize(), c.content);
        EXPECT_EQ(list->getContentOffset(), c.offset);
    }
}

TEST_F(ListTest, IsPlacedByItsAnchorPoint) {
    ProbeList* list = addList(Direction::HORIZONTAL, {600, 154}, SizedAdapter::create({{100, 80}}));
    EXPECT_EQ(list->getViewRect(), Rect(20, 403, 600, 154));
}

// A tap may drift across the list but not more than 10 units along it, and must end on the item.
TEST_F(ListTest, TellsATapFromAScroll) {
    struct Case {
        const char* name;
        Direction direction;
        Vec2 move;
        bool click;
    };
    // Items are 200 × 100 and the finger starts in the middle, so 40 across a row stays within the
    // half height of 50 while 60 leaves the item. The drag is made in two halves, so 11 along
    // counts as a scroll by the total and not by a single step of 5.5.
    const Case cases[] = {
        {"row, 9 along", Direction::HORIZONTAL, {9, 0}, true},
        {"row, 11 along", Direction::HORIZONTAL, {11, 0}, false},
        {"row, 11 back along", Direction::HORIZONTAL, {-11, 0}, false},
        {"row, 40 across", Direction::HORIZONTAL, {0, 40}, true},
        {"row, released off the item", Direction::HORIZONTAL, {0, 60}, false},
        {"column, 9 along", Direction::VERTICAL, {0, -9}, true},
        {"column, 11 along", Direction::VERTICAL, {0, 11}, false},
        {"column, 40 across", Direction::VERTICAL, {40, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        const Size view = c.direction == Direction::VERTICAL ? Size(640, 700) : Size(600, 154);
        ProbeList* list = addList(c.direction, view, SizedAdapter::create({{200, 100}, {200, 100}, {200, 100}}));
        EventSprite* second = list->getItems()[1];
        drag(worldCentre(second), {c.move * 0.5f, c.move});
        if (c.click) {
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(clicks[0].item, second);
            EXPECT_EQ(clicks[0].index, 1);
            EXPECT_EQ(clicks[0].list, list);
        } else {
            EXPECT_TRUE(clicks.empty());
        }
        EXPECT_EQ(list->held(), nullptr);
        EXPECT_FALSE(second->isLockMove());
        list->removeFromParent();
        harness.step();
    }
}

TEST_F(ListTest, AnItemOutsideTheClippedViewTakesNoTouch) {
    // Item 1 spans x 120–220 of a view 150 wide.
    ProbeList* list = addList(Direction::HORIZONTAL, {150, 154}, SizedAdapter::create({{100, 100}, {100, 100}}));
    EventSprite* hidden = list->getItems()[1];
    // x = 200 is within item 1 but 50 past the right edge of the view.
    const Vec2 beyond = list->convertToWorldSpace(Vec2(200, 77));
    harness.touchDown(0, beyond);
    EXPECT_EQ(hidden->getColor(), Color3B::WHITE());
    EXPECT_EQ(list->held(), nullptr);
    harness.touchUp(0, beyond);
    EXPECT_TRUE(clicks.empty());

    // Without clipping the item takes it, though the list (the finger is off its view) does not.
    list->setClippingToBounds(false);
    harness.tap(beyond);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].index, 1);
}

TEST_F(ListTest, ATouchTheListRefusesLeavesNoItemHeld) {
    ProbeList* list = addList(Direction::HORIZONTAL, {150, 154}, SizedAdapter::create({{100, 100}, {100, 100}}));
    list->setClippingToBounds(false);
    const Vec2 beyond = list->convertToWorldSpace(Vec2(200, 77));
    harness.touchDown(0, beyond);
    // The finger lifts 200 above the start, on an item that reaches only 50 up from there, so no
    // click is due. The list did not take this touch, so the held item has to be cleared from the
    // item's side.
    harness.touchMove(0, beyond + Vec2(0, 200));
    harness.touchUp(0, beyond + Vec2(0, 200));
    EXPECT_EQ(list->held(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListTest, AnItemPulledAcrossTheRowLeavesTheListStill) {
    ProbeList* list = addList(Direction::HORIZONTAL, {600, 154}, BowlAdapter::create());
    auto* bowl = static_cast<MoveSprite*>(list->getItems()[0]);
    const Vec2 home = bowl->getPosition();
    const Vec2 start = worldCentre(bowl);
    harness.touchDown(0, start);
    EXPECT_EQ(list->held(), bowl);
    EXPECT_TRUE(bowl->isLockMove());
    harness.touchMove(0, start + Vec2(0, 20));  // straight up: the lock is lifted, nothing moves yet
    EXPECT_FALSE(bowl->isLockMove());
    EXPECT_EQ(bowl->getPosition(), home);
    harness.touchMove(0, start + Vec2(60, 60));
    // 60 along the row would be enough to scroll, but the first move already gave the touch to the
    // item.
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(bowl->getPosition(), home + Vec2(60, 60));  // its anchor jumps under the finger
    harness.touchUp(0, start + Vec2(60, 60));
    ASSERT_EQ(clicks.size(), 1u);  // however far the finger went
    EXPECT_EQ(list->held(), nullptr);
}

TEST_F(ListTest, AnItemDraggedAlongTheRowScrollsTheList) {
    ProbeList* list = addList(Direction::HORIZONTAL, {600, 154}, BowlAdapter::create());
    auto* bowl = static_cast<MoveSprite*>(list->getItems()[0]);
    const Vec2 home = bowl->getPosition();
    const Vec2 start = worldCentre(bowl);
    harness.touchDown(0, start);
    harness.touchMove(0, start + Vec2(20, 0));
    EXPECT_EQ(list->held(), nullptr);  // forgotten, still locked
    EXPECT_TRUE(bowl->isLockMove());
    // The 30 across come too late to free the bowl, and a row scrolls along x only, so the offset
    // is (40, 0).
    harness.touchMove(0, start + Vec2(40, 30));
    EXPECT_EQ(list->getContentOffset(), Vec2(40, 0));
    EXPECT_EQ(bowl->getPosition(), home);
    harness.touchUp(0, start + Vec2(40, 30));
}

TEST_F(ListTest, ChangingTheAdapterReplacesTheItems) {
    ProbeList* list = addList(Direction::HORIZONTAL, {600, 154}, SizedAdapter::create({{100, 80}, {100, 80}}));
    EventSprite* old = list->getItems()[0];
    // Keeps the removed item alive for the isRunning check below; the release after it balances
    // this.
    old->retain();
    list->setContentOffset(Vec2(-50, 0));
    auto* next = SizedAdapter::create({{50, 50}, {50, 50}, {50, 50}});
    // The handler belongs to the adapter and not to the list, so the new adapter has to be given
    // it as well.
    next->setItemClick(list->getAdapter()->getItemClick());
    list->changeAdapter(next);
    EXPECT_EQ(list->getAdapter(), next);
    EXPECT_EQ(next->getMyScollView(), list);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 3u);
    EXPECT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(old->isRunning());
    old->release();

    harness.tap(worldCentre(list->getItems()[2]));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].index, 2);
}

// setAdapter alone builds the items again on top of the ones shown; those left behind report
// no click.
TEST_F(ListTest, SettingTheSameAdapterAgainKeepsItAndAddsItsItems) {
    auto* adapter = SizedAdapter::create({{100, 80}, {100, 80}});
    ProbeList* list = addList(Direction::HORIZONTAL, {600, 154}, adapter);
    EventSprite* first = list->getItems()[0];
    harness.step();  // the creation reference goes
    EXPECT_EQ(adapter->getReferenceCount(), 1u);
    list->setAdapter(adapter);
    // The list holds the only reference here. If it let go of the old adapter before holding the
    // new one, the same object would be destroyed in between.
    EXPECT_EQ(adapter->getReferenceCount(), 1u);
    EXPECT_EQ(list->getItems().size(), 2u);
    // The container holds the old two and the new two, while getItems lists the new ones only.
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 4u);

    // The new item 0 lies exactly over the old one and is asked first; hide it to reach the old.
    list->getItems()[0]->setVisible(false);
    harness.tap(worldCentre(first));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(list->held(), nullptr);

    list->setAdapter(nullptr);
    EXPECT_EQ(list->getAdapter(), nullptr);
    // Without an adapter the list builds nothing and keeps the items it had.
    EXPECT_EQ(list->getItems().size(), 2u);
}

TEST_F(ListTest, AClickMayReplaceTheItemsItCameFrom) {
    ProbeList* list = addList(Direction::HORIZONTAL, {600, 154}, SizedAdapter::create({{100, 80}, {100, 80}}));
    RefPtr<SizedAdapter> next = SizedAdapter::create({{60, 60}});
    // Set after the items were built, so the list has to look the handler up at the time of the
    // tap. The RefPtr keeps `next` alive until then, however many frames pass.
    list->getAdapter()->setItemClick([list, next](EventSprite*, int, MyScollView*) { list->changeAdapter(next); });
    harness.tap(worldCentre(list->getItems()[1]));
    harness.step();
    EXPECT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 1u);
}

}  // namespace
