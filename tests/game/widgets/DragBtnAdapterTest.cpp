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
}

}  // namespace
