/*
 * Checks the control that keeps one page in the centre of the view. A drag, a tap on a side page
 * or showPage picks the current page; the content then moves to it, and pageChangedCallback runs
 * once the page has settled. The tests therefore let time pass before they compare the reports.
 * Pages shrink with their distance from the centre, and a tap clicks only the page in the centre.
 */
#include <algorithm>
#include <vector>

#include "GridTestSupport.h"
#include "widgets/PageControl.h"

using namespace engine;

namespace {

// A 400 × 200 control centred at (320, 480) over five 130 × 100 pages side by side: their
// centres lie at x = 65, 195, 325, 455, 585 of the content, and the view's centre at x = 200.
class PageTest : public widgetstest::WidgetTest {
protected:
    PageTest() {
        pages = PageControl::create(400, 200);
        pages->setPosition(Vec2(320, 480));
        adapter = widgetstest::BoxAdapter::create(5, {130, 100});
        adapter->setItemClick([this](EventSprite*, int index, MyScollView*) { clicks.push_back(index); });
        pages->pageChangedCallback = [this](int index, EventSprite* item) {
            EXPECT_EQ(item, pages->getItems()[index]);
            changes.push_back(index);
        };
        pages->setAdapter(adapter);
        screen->addChild(pages);
    }
    int current() const {
        const auto& items = pages->getItems();
        return int(std::find(items.begin(), items.end(), pages->getCurrentPage()) - items.begin());
    }
    // 135 for page 0, then 130 less for each further page: 5, −125, −255, −385.
    static Vec2 centredOffset(int page) { return Vec2(200 - (65 + 130 * page), 0); }
    void settleOn(int page) {
        pages->showPage(page, false);
        // Waits until the report of showPage has come, so that clearing leaves nothing for the
        // test to pick up later.
        harness.advance(0.2);
        changes.clear();
    }

    PageControl* pages = nullptr;
    MyBaseAdapter* adapter = nullptr;
    std::vector<int> clicks;
    std::vector<int> changes;
};

TEST_F(PageTest, ShowsTheFirstPageInTheCentreAndReportsItOnceSettled) {
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(pages->getContentOffset(), centredOffset(0));
    EXPECT_EQ(pages->getItemSize(), Size(130, 100));
    EXPECT_EQ(pages->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(static_cast<Button*>(pages->getItems()[0])->getDownColor(), Color3B::WHITE());
    EXPECT_TRUE(changes.empty());
    harness.advance(0.2);
    EXPECT_EQ(changes, std::vector<int>{0});
    EXPECT_FLOAT_EQ(pages->getItems()[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(pages->getItems()[1]->getScale(), 0.75f);
}

TEST_F(PageTest, ShrinksItemsWithTheirDistanceFromTheCentre) {
    // The scale is 1 − distance / 400, but no less than 0.75: 60 away gives 0.85, 100 gives 0.75,
    // and 150 would give 0.625 but stays at 0.75.
    const struct {
        float shift, scale;
    } cases[] = {{0, 1.0f}, {60, 0.85f}, {100, 0.75f}, {150, 0.75f}};
    for (const auto& c : cases) {
        pages->setContentOffset(centredOffset(0) + Vec2(c.shift, 0));
        pages->scaleNode();
        EXPECT_FLOAT_EQ(pages->getItems()[0]->getScale(), c.scale) << c.shift;
    }
}

// Under 10 units the nearest page wins; from 10 units on, the page whose trailing edge is
// nearest the centre.
TEST_F(PageTest, SnapsToAPageWhenTheFingerLifts) {
    // Page 1 starts centred at offset 5. After 10 to the right, page 0's right edge lies at 130 +
    // 15 = 145, 55 from the centre at 200, and page 1's at 275, 75 away, so page 0 wins. After −10
    // the left edges count: page 2's at 255 beats page 1's at 125.
    const struct {
        float dx;
        int page;
    } cases[] = {{9, 1}, {10, 0}, {-9, 1}, {-10, 2}, {-200, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        settleOn(1);
        int moves = 0;
        pages->moveCallback = [&moves] { ++moves; };
        const Vec2 from(320, 480);
        harness.touchDown(0, from);
        harness.touchMove(0, from + Vec2(c.dx * 0.5f, 0));
        harness.touchMove(0, from + Vec2(c.dx, 0));
        harness.touchUp(0, from + Vec2(c.dx, 0));
        EXPECT_EQ(moves, 2);
        // The page is chosen as the finger lifts; the slide to it and the report follow later.
        // Sliding back to page 1 is reported too, though the page is the same as before.
        EXPECT_EQ(current(), c.page);
        harness.advance(0.3);
        EXPECT_EQ(pages->getContentOffset(), centredOffset(c.page));
        EXPECT_EQ(changes, std::vector<int>{c.page});
    }
}

TEST_F(PageTest, TappingASideItemBringsItToTheCentreInsteadOfClicking) {
    settleOn(1);
    harness.tap(Vec2(450, 480));  // page 2
    harness.advance(0.3);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(pages->getContentOffset(), centredOffset(2));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(changes, std::vector<int>{2});

    harness.tap(Vec2(320, 480));
    EXPECT_EQ(clicks, std::vector<int>{2});
}

// The content was dragged past its left end: the cancel puts the page back at once and nothing
// slides it away again.
TEST_F(PageTest, ACancelledTouchReturnsToTheCurrentPageAtOnce) {
    settleOn(0);
    harness.touchDown(0, Vec2(320, 480));
    // Lifting here would go to page 1, as 30 is past the limit of 10; the cancel has to keep page
    // 0.
    harness.touchMove(0, Vec2(290, 480));
    harness.step(5);
    harness.touchCancel(0);
    EXPECT_EQ(pages->getContentOffset(), centredOffset(0));
    harness.advance(0.5);
    EXPECT_EQ(pages->getContentOffset(), centredOffset(0));
    EXPECT_EQ(changes, std::vector<int>{0});
}

}  // namespace

namespace {

// changeAdapter(nullptr) takes the pages off the screen but leaves them listed.
TEST_F(PageTest, SurvivesATouchAfterItsPagesLeftTheScreen) {
    pages->changeAdapter(nullptr);
    harness.step();
    harness.touchDown(0, Vec2(320, 480));
    // 70 is past the limit of 10, so lifting the finger has to pick among pages that are listed
    // but no longer on the screen.
    harness.touchMove(0, Vec2(250, 480));
    harness.touchUp(0, Vec2(250, 480));
    harness.advance(0.3);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
