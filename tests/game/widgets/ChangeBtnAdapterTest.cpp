/*
 * Taps items of a list whose adapter keeps at most one item selected, and checks pictures, index
 * and reports. A tap goes from the harness through the list to the adapter, which updates the
 * selection, swaps the textures and then calls the screen's callback. The fixture's callback
 * stores what it sees in a shared vector, so the tests can check the order and the state at the
 * time of the call.
 */
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "widgets/ChangeBtnAdapter.h"
#include "widgets/MyScollView.h"

using namespace engine;

namespace {

struct Report {
    char kind;  // S selectClick, U upItemClick
    int index;
    // Read inside the callback, so it proves that the selection is updated before the report; -1
    // means nothing is selected.
    int selectedAfter;
};

// Three toggle buttons in a row; normal pictures "test/n<i>.png", selected ones "test/s<i>.png".
class ToggleTest : public widgetstest::WidgetTest {
protected:
    ToggleTest() {
        for (int i = 0; i < 3; ++i) {
            // The pictures exist only in the texture cache, so they have to be there before the
            // adapter is given their names.
            widgetstest::cachePicture(normal(i), 100, 80);
            widgetstest::cachePicture(selected(i), 100, 80);
        }
        adapter = ChangeBtnAdapter::create({normal(0), normal(1), normal(2)}, {selected(0), selected(1), selected(2)});
        adapter->setItemClick([this](EventSprite*, int index, MyScollView*) {
            reports.push_back({'S', index, adapter->getSelectedIndex()});
        });
        // Three items of 100 with gaps of 10 fit in the width of 600, so a tap needs no scrolling.
        list = MyScollView::create(600, 154);
        list->setDirection(ScrollView::Direction::HORIZONTAL);
        list->setSpace(10);
        list->setPosition(Vec2(320, 480));
        list->setAdapter(adapter);
        screen->addChild(list);
    }
    static std::string normal(int i) { return "test/n" + std::to_string(i) + ".png"; }
    static std::string selected(int i) { return "test/s" + std::to_string(i) + ".png"; }
    // Compares texture pointers, which works because the cache holds one texture per name.
    bool shows(int item, const std::string& path) const {
        return list->getItems()[item]->getTexture() == TextureCache::getInstance()->getTextureForKey(path);
    }
    void tap(int item) { harness.tap(widgetstest::worldCentre(list->getItems()[item])); }

    ChangeBtnAdapter* adapter = nullptr;
    MyScollView* list = nullptr;
    std::vector<Report> reports;
};

TEST_F(ToggleTest, TappingTheSameItemTwiceSelectsAndDeselectsIt) {
    EXPECT_TRUE(shows(1, normal(1)));
    tap(1);
    EXPECT_TRUE(shows(1, selected(1)));
    tap(1);
    EXPECT_TRUE(shows(1, normal(1)));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, 'S');
    EXPECT_EQ(reports[0].selectedAfter, 1);
    EXPECT_EQ(reports[1].kind, 'S');
    // Without an upItemClick callback the deselection is reported through the item click too, and
    // only the index of -1 tells it apart.
    EXPECT_EQ(reports[1].selectedAfter, -1);
}

TEST_F(ToggleTest, OneItemIsSelectedAtATimeAndADeselectionGoesToUpItemClick) {
    adapter->setUpItemClick([this](EventSprite*, int index, MyScollView*) {
        reports.push_back({'U', index, adapter->getSelectedIndex()});
    });
    tap(0);
    tap(2);
    EXPECT_TRUE(shows(0, normal(0)));
    EXPECT_TRUE(shows(2, selected(2)));
    tap(2);
    EXPECT_TRUE(shows(2, normal(2)));
    // Three taps make three reports: item 0 loses its selection to item 2 without a report of its
    // own.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].kind, 'S');
    EXPECT_EQ(reports[1].index, 2);
    EXPECT_EQ(reports[2].kind, 'U');
    EXPECT_EQ(reports[2].selectedAfter, -1);
}

TEST_F(ToggleTest, ClickClearsTheSelectionSilently) {
    tap(1);
    adapter->click();
    EXPECT_EQ(adapter->getSelectedIndex(), -1);
    EXPECT_TRUE(shows(1, normal(1)));
    EXPECT_EQ(reports.size(), 1u);
    // The next tap on it selects it again.
    tap(1);
    EXPECT_TRUE(shows(1, selected(1)));
}

// Nothing fills the selected pictures unless the screen supplies them: the item is still
// selected and reported, and keeps its normal picture.
TEST_F(ToggleTest, AnItemWithoutASelectedPictureIsSelectedAsItIs) {
    // The list of selected pictures now ends at index 0, so item 2 has none.
    adapter->setSelectedPaths({selected(0)});
    tap(2);
    EXPECT_EQ(adapter->getSelectedIndex(), 2);
    EXPECT_TRUE(shows(2, normal(2)));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(harness.log().contains("ChangeBtnAdapter: item 2 has no selected picture"));
}

}  // namespace
