/*
 * Checks how the grid places items in cells and how it tells a tap from a scroll. A layout case
 * sets the direction, counts, cell size, gap and margins, then hands over an adapter, whose items
 * are placed by their top left corners in a content with y pointing up. The tap cases drag from
 * the centre of one item and look at whether the adapter's click handler ran.
 */
#include <vector>

#include "GridTestSupport.h"
#include "widgets/MyGridView.h"

using namespace engine;
using Direction = ScrollView::Direction;

namespace {

using GridTest = widgetstest::WidgetTest;

TEST_F(GridTest, LaysItemsOutInEqualCellsByTheirTopLeftCorners) {
    struct Case {
        const char* name;
        Direction direction;
        int col, row;
        Size cell;
        float left, right, top, bottom;
        int count;
        std::vector<std::pair<int, Vec2>> corners;
        Size content;
        Vec2 offset;
    };
    // In the margins case the content is 5 + 50 + 10 + 50 + 7 = 122 wide and 3 + 40 + 10 + 40 + 2
    // = 95 high. Item 0 has its top at 95 − 3 = 92, and item 2, one cell and one gap lower, at 42.
    // A vertical grid starts with its top row at the top of the view, hence the offset 400 − 95 =
    // 305; a horizontal one starts at 0.
    const Case cases[] = {
        {"three columns, row by row from the top", Direction::VERTICAL, 3, 1, {115, 115}, 0, 0, 0, 0, 7,
         {{0, {0, 365}}, {2, {250, 365}}, {3, {0, 240}}, {6, {0, 115}}}, {365, 365}, {0, 35}},
        {"two rows, column by column from the left", Direction::HORIZONTAL, 1, 2, {115, 115}, 0, 0, 0, 0, 3,
         {{0, {0, 240}}, {1, {0, 115}}, {2, {125, 240}}}, {240, 240}, {0, 0}},
        {"margins and small cells", Direction::VERTICAL, 2, 1, {50, 40}, 5, 7, 3, 2, 3,
         {{0, {5, 92}}, {1, {65, 92}}, {2, {5, 42}}}, {122, 95}, {0, 305}},
        {"no columns count as one", Direction::VERTICAL, 0, 1, {115, 115}, 0, 0, 0, 0, 2,
         {{0, {0, 240}}, {1, {0, 115}}}, {115, 240}, {0, 160}},
        {"no rows count as one", Direction::HORIZONTAL, 1, 0, {115, 115}, 0, 0, 0, 0, 2,
         {{0, {0, 115}}, {1, {125, 115}}}, {240, 115}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyGridView* grid = MyGridView::create(400, 400);
        ASSERT_NE(grid, nullptr);
        // Set before setAdapter, which builds and places the items from these values.
        grid->setDirection(c.direction);
        grid->setCol(c.col);
        grid->setRow(c.row);
        grid->setItemSize(c.cell);
        grid->setSpace(10);
        grid->setMarginLeft(c.left);
        grid->setMarginRight(c.right);
        grid->setMarginTop(c.top);
        grid->setMarginBottom(c.bottom);
        // The items' own size (100 × 100) plays no part.
        grid->setAdapter(widgetstest::BoxAdapter::create(c.count, {100, 100}));
        ASSERT_EQ(grid->getItems().size(), size_t(c.count));
        for (const auto& [index, corner] : c.corners) {
            EventSprite* item = grid->getItems()[index];
            EXPECT_EQ(item->getPosition(), corner) << index;
            EXPECT_EQ(item->getAnchorPoint(), Vec2(0, 1));
            EXPECT_EQ(item->getTag(), index);
            EXPECT_EQ(item->getParent(), grid->getContainer());
        }
        EXPECT_EQ(grid->getContentSize(), c.content);
        EXPECT_EQ(grid->getContentOffset(), c.offset);
    }
    MyGridView* defaults = MyGridView::create();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->getItemSize(), Size(115, 115));
    EXPECT_EQ(defaults->getCol(), 1);
    EXPECT_EQ(defaults->getRow(), 1);
    defaults->setSize(300, 200);
    EXPECT_EQ(defaults->getViewSize(), Size(300, 200));
}

// Any movement of more than 10 units, in whatever direction, makes the touch a scroll.
TEST_F(GridTest, TellsATapFromAScrollByTheStraightDistance) {
    struct Case {
        const char* name;
        Vec2 move;
        bool click;
    };
    const Case cases[] = {
        {"8.5 diagonally", {6, 6}, true},
        {"11.3 diagonally", {8, 8}, false},
        {"9 across", {9, 0}, true},
        {"11 across", {11, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyGridView* grid = MyGridView::create(400, 400);
        grid->setDirection(Direction::VERTICAL);
        grid->setCol(3);
        grid->setSpace(10);
        grid->setPosition(Vec2(320, 480));
        MyBaseAdapter* adapter = widgetstest::BoxAdapter::create(7, {115, 115});
        std::vector<int> clicks;
        adapter->setItemClick([&](EventSprite*, int index, MyScollView* list) {
            EXPECT_EQ(list, grid);
            clicks.push_back(index);
        });
        grid->setAdapter(adapter);
        screen->addChild(grid);

        const Vec2 from = widgetstest::worldCentre(grid->getItems()[4]);
        harness.touchDown(0, from);
        // Two moves of 5.5 make up the 11 across. Neither passes 10 by itself, so the distance has
        // to be measured from where the finger came down.
        harness.touchMove(0, from + c.move * 0.5f);
        harness.touchMove(0, from + c.move);
        harness.touchUp(0, from + c.move);
        EXPECT_EQ(clicks, c.click ? std::vector<int>{4} : std::vector<int>{});
        // The next grid takes the same place, so this one must be gone or both would lie under the
        // finger.
        grid->removeFromParent();
    }
}

}  // namespace
