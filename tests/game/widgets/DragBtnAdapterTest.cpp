/*
 * Checks that the adapter makes draggable items that carry their own drop rectangle, and that a
 * dropped item stays or flies home by that rectangle. Rectangles are matched to items by index; an
 * item beyond the end of the list gets an empty one. The items are put straight on the screen,
 * without a list view around them.
 */
#include "GridTestSupport.h"
#include "widgets/DragBtnAdapter.h"
#include "widgets/MoveSprite.h"

using namespace engine;

namespace {

using DragAdapterTest = widgetstest::WidgetTest;

TEST_F(DragAdapterTest, ItemsFlyBackUnlessDroppedInTheirOwnRectangle) {
    widgetstest::cachePicture("test/drag.png", 60, 60);
    DragBtnAdapter* adapter = DragBtnAdapter::create({"test/drag.png", "test/drag.png"});
    std::vector<Rect> rects{Rect(10, 20, 30, 40)};
    adapter->setRects(rects);
    rects.push_back(Rect(1, 1, 1, 1));  // a copy is kept
    EXPECT_EQ(adapter->getRects().size(), 1u);

    auto* first = dynamic_cast<MoveSprite*>(adapter->getItem(0));
    auto* second = dynamic_cast<MoveSprite*>(adapter->getItem(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getMoveType(), kMoveTypeBack);
    EXPECT_EQ(first->getRect(), Rect(10, 20, 30, 40));
    EXPECT_EQ(second->getMoveType(), kMoveTypeBack);
    EXPECT_EQ(second->getRect(), Rect());
    EXPECT_EQ(adapter->getItem(2), nullptr);

    // Dropped with its centre outside its rectangle an item flies home, inside it stays; the
    // second item has an empty rectangle and always flies home.
    const Vec2 homes[2] = {{100, 300}, {300, 300}};
    MoveSprite* items[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        items[i]->setPosition(homes[i]);
        // Flying back goes to the saved position, so it is saved after the item is placed.
        items[i]->savePosition();
        screen->addChild(items[i]);
    }
    auto drop = [&](MoveSprite* item, Vec2 at) {
        // Grabbed at its centre, the item follows with its centre on the finger, so the drop point
        // is also the point tested.
        harness.touchDown(0, item->getPosition());
        harness.touchMove(0, at);
        harness.touchUp(0, at);
        harness.advance(0.3);
    };
    const struct {
        int item;
        Vec2 at, ends;
    } drops[] = {{0, {200, 200}, homes[0]}, {1, {25, 40}, homes[1]}, {0, {25, 40}, {25, 40}}};
    for (const auto& d : drops) {
        drop(items[d.item], d.at);
        EXPECT_EQ(items[d.item]->getPosition(), d.ends) << d.item << " dropped at " << d.at.x << "," << d.at.y;
    }
}

}  // namespace
