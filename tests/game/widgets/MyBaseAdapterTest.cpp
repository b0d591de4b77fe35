/*
 * Checks the adapter that turns a list of picture paths into buttons, first on its own and then
 * inside a list. The adapter counts its paths, builds an item on request and carries the click
 * handler, while the list places the items and passes a tap on with the item's index. A path that
 * cannot be read still yields an item, so positions in the path list and in the item list stay the
 * same.
 */
#include <string>
#include <vector>

#include "EventSpriteTestSupport.h"
#include "widgets/Button.h"
#include "widgets/MyBaseAdapter.h"
#include "widgets/MyScollView.h"

using namespace engine;
using widgetstest::WidgetTest;

namespace {
constexpr const char* kBowl = "image_ld/bowl0.png";  // 260 × 150
}

TEST_F(WidgetTest, AdapterMakesOneButtonPerPicture) {
    MyBaseAdapter* adapter = MyBaseAdapter::create({kBowl, kBowl});
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->getCount(), 2);
    EventSprite* item = adapter->getItem(1);
    ASSERT_NE(dynamic_cast<Button*>(item), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(260, 150));
    // A call builds a new item, so a caller has to keep the pointer if it needs the same one
    // again.
    EXPECT_NE(adapter->getItem(1), item);

    std::vector<std::string> copy = adapter->getFilePath();
    copy.clear();
    EXPECT_EQ(adapter->getCount(), 2);

    int calls = 0;
    adapter->setItemClick([&calls](EventSprite*, int, MyScollView*) { ++calls; });
    MyBaseAdapter::ItemClick click = adapter->getItemClick();
    click(nullptr, 0, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetTest, AdapterIndexOutOfRangeGivesNoItem) {
    MyBaseAdapter* adapter = MyBaseAdapter::create({kBowl});
    for (int index : {-1, 1}) {
        // Cleared on each pass so that the one line counted below belongs to this index.
        harness.log().clear();
        EXPECT_EQ(adapter->getItem(index), nullptr) << index;
        EXPECT_EQ(harness.log().lines().size(), 1u) << index;
    }
}

// An empty stand-in keeps the place of a picture that cannot be read, so the items after it
// still report their own index.
TEST_F(WidgetTest, AMissingPictureKeepsTheIndexesOfTheOthers) {
    MyScollView* list = MyScollView::create(600, 154);
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setPosition(Vec2(320, 480));
    MyBaseAdapter* adapter = MyBaseAdapter::create({"image_ld/no_such_picture.png", kBowl});
    int clicked = -1;
    adapter->setItemClick([&clicked](EventSprite*, int index, MyScollView*) { clicked = index; });
    list->setAdapter(adapter);
    screen->addChild(list);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItems()[0]->getContentSize(), Size(0, 0));
    EXPECT_EQ(list->getItems()[1]->getPosition(), Vec2(130, 77));
    harness.tap(list->getContainer()->convertToWorldSpace(Vec2(130, 77)));
    EXPECT_EQ(clicked, 1);
}
