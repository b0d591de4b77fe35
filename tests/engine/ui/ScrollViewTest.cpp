#include "UiTestSupport.h"

namespace uitest {
namespace {

using namespace engine::ui;

// The decoration screen's category row: a 462-point view at (89, 800) onto a 1078-point inner
// container holding seven 100-point buttons "b0" … "b6", one page of 154 points each.
// Button i is centred at world x 166 + 154 i; the view ends at x 551.
class ScrollWidget : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        picture("cat.png", 100, 100, {255, 0, 0, 255});
        std::string buttons;
        for (int i = 0; i < 7; ++i) {
            buttons += std::string(i ? ", " : "") + R"({"kind": "button", "name": "b)" + std::to_string(i) +
                       R"(", "position": [)" + std::to_string(77 + 154 * i) + R"(, 77], "normal": "cat.png"})";
        }
        root = load(R"({"root": {"kind": "panel", "size": [640, 960], "children": [
            {"kind": "scroll", "name": "row", "position": [89, 800], "size": [462, 154], "innerSize": [1078, 154],
             "direction": "horizontal", "children": [)" + buttons + "]}]}}");
        ASSERT_NE(root, nullptr);
        scene->addChild(root, 100);
        row = dynamic_cast<ScrollView*>(find(root, "row"));
        ASSERT_NE(row, nullptr);
        for (int i = 0; i < 7; ++i) record(find(root, "b" + std::to_string(i)));
    }

    float x() const { return row->getInnerContainerPosition().x; }

    // The decoration screen's paging: the page nearest the current offset, one back or on.
    void page(int step) {
        int p = static_cast<int>(-x());
        float range = row->getInnerContainerSize().width - row->getContentSize().width;
        row->scrollToPercentHorizontal(((p + 77) / 154 + step) * 154 / range * 100, 0.2f, true);
        harness.advance(0.2);
    }

    Widget* root = nullptr;
    ScrollView* row = nullptr;
};

TEST_F(ScrollWidget, ScrollsToAHorizontalPercentInTheTimeGivenOnSteppedFrames) {
    row->scrollToPercentHorizontal(50, 0.2f, true);
    harness.step(6);
    // Attenuated: most of the way is covered in the first half of the time.
    EXPECT_LT(x(), -154 - 50);
    harness.step(6);
    EXPECT_FLOAT_EQ(x(), -308);
    EXPECT_FALSE(row->isAutoScrolling());

    row->scrollToPercentHorizontal(0, 0.2f, false);
    harness.step(6);
    EXPECT_NEAR(x(), -154, 0.5);
    harness.step(6);
    EXPECT_FLOAT_EQ(x(), 0);

    row->jumpToPercentHorizontal(100);
    EXPECT_FLOAT_EQ(x(), -616);
    EXPECT_FLOAT_EQ(row->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollWidget, PagesOfTheDecorationRowStopAtTheEnds) {
    page(-1);  // back from the first page: stays
    EXPECT_FLOAT_EQ(x(), 0);
    page(+1);
    EXPECT_FLOAT_EQ(x(), -154);
    page(+1);
    EXPECT_FLOAT_EQ(x(), -308);
    page(-1);
    EXPECT_FLOAT_EQ(x(), -154);
    for (int i = 0; i < 5; ++i) page(+1);
    EXPECT_FLOAT_EQ(x(), -616);  // the last page shows the row's right end
}

TEST_F(ScrollWidget, ADragThatStartsOnAButtonBecomesAScrollAndCancelsTheButton) {
    harness.touchDown(0, {320, 877});
    harness.touchMove(0, {316, 877});  // a jitter is still the button's
    EXPECT_FLOAT_EQ(x(), 0);
    harness.touchMove(0, {300, 877});
    EXPECT_TRUE(row->isDragging());
    EXPECT_FLOAT_EQ(x(), -20);
    harness.touchMove(0, {250, 877});
    harness.touchUp(0, {250, 877});
    EXPECT_FLOAT_EQ(x(), -70);
    EXPECT_FALSE(row->isDragging());
    EXPECT_EQ(takeHeard(), "b1 began, b1 moved, b1 canceled");

    // Across the scroll direction a finger stays the button's.
    harness.touchDown(0, {250, 877});
    harness.touchMove(0, {250, 850});
    harness.touchUp(0, {250, 850});
    EXPECT_FLOAT_EQ(x(), -70);
    EXPECT_EQ(takeHeard(), "b1 began, b1 moved, b1 ended");
}

TEST_F(ScrollWidget, DraggedPastAnEdgeItFollowsAtHalfSpeedAndSlidesBack) {
    harness.touchDown(0, {240, 877});  // between two buttons: the view's own finger
    harness.touchMove(0, {340, 877});
    EXPECT_FLOAT_EQ(x(), 50);
    harness.touchMove(0, {300, 877});
    EXPECT_FLOAT_EQ(x(), 30);
    harness.touchUp(0, {300, 877});
    harness.advance(ScrollView::kBounceBackTime);
    EXPECT_FLOAT_EQ(x(), 0);

    row->setBounceEnabled(false);
    harness.touchDown(0, {240, 877});
    harness.touchMove(0, {340, 877});
    EXPECT_FLOAT_EQ(x(), 0);
    harness.touchMove(0, {140, 877});
    EXPECT_FLOAT_EQ(x(), -100);
    harness.touchUp(0, {140, 877});
    EXPECT_EQ(takeHeard(), "");
}

TEST_F(ScrollWidget, ChildrenOutsideTheViewTakeNoTouches) {
    harness.touchDown(0, {620, 877});  // on b3, beyond the view's right edge
    harness.touchUp(0, {620, 877});
    EXPECT_EQ(takeHeard(), "floor began");
    row->jumpToPercentHorizontal(25);  // b3 comes into the view
    harness.touchDown(0, {474, 877});
    harness.touchUp(0, {474, 877});
    EXPECT_EQ(takeHeard(), "b3 began, b3 ended");
}

TEST_F(ScrollWidget, TheInnerContainerStartsAtTheTopLeftAndIsNeverSmallerThanTheView) {
    ScrollView* list = ScrollView::create();
    list->setContentSize({100, 100});
    list->setInnerContainerSize({50, 300});
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(100, 300));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -200));
    list->jumpToPercentVertical(100);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    list->jumpToPercentVertical(0);
    list->setContentSize({100, 150});  // the content's top stays on the view's top
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -150));

    // A plain node added to the view goes into the inner container.
    engine::Node* bar = engine::Node::create();
    list->addChild(bar, 111);
    EXPECT_EQ(bar->getParent(), list->getInnerContainer());
    list->removeChild(bar);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace uitest
