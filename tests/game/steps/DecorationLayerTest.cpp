/*
 * Drives a decoration screen through simulated taps, key presses and frame steps, and checks how
 * it handles its category buttons, item bar and reset dialog. The fixture puts a recording
 * subclass into a running scene before each test body starts. Taps then travel through the scene
 * to the base class, which calls back into the subclass, where item indexes and resets are noted
 * down. The tests compare those notes with the screen's own state, the number of sounds played so
 * far and the paths given by the decoration reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../frame/ControlTestSupport.h"
#include "frame/BaseScene.h"
#include "frame/Jd_Model.h"
#include "frame/GameControl.h"
#include "frame/MyDialog.h"
#include "scene/Sprite.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationLayer.h"
#include "steps/DecorationReader.h"
#include "support/GameFixture.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "widgets/EventSprite.h"
#include "widgets/MyBaseAdapter.h"
#include "widgets/MyScollView.h"

using namespace engine;
using flowtest::centreOf;
using flowtest::findNode;

namespace {

constexpr const char* kSwitchSound = "sound/new/select(1).mp3";
constexpr const char* kAddSound = "sound/new/add.mp3";

// A decoration screen with the category pictures filled in, as the cup decoration does, that
// records what the base hands over: the item taps and the confirmed resets. A tapped item is
// picked with the mark behind it, so the base's forgetting can be seen.
class RecordingDecoration : public DecorationLayer {
public:
    RecordingDecoration() {
        toolBusy = true;
        tabPictures = SingleTon<DecorCategory>::getInstance()->getCategory();
        selectedTabPictures = SingleTon<DecorCategory>::getInstance()->getCategory_h();
    }
    void freeClick(EventSprite* item, int index, MyScollView*) override {
        taps.push_back(index);
        // This is the base's own state, read back through getCurrentItem. A tap on item 1 leaves 1
        // here until the base puts it back to -1, which means that nothing is picked.
        currentItem = index;
        // A node has one parent at a time, so the mark must leave the previous item before it
        // joins this one. On the first tap it has no parent yet.
        selectionMark->removeFromParent();
        item->addChild(selectionMark, -1);
    }
    void reset() override { ++resets; }
    ui::Button* button(const std::string& name) const {
        // The cast gives null when the widget found is not a Button, and the tests use the result
        // unchecked, so a name passed in must belong to a button of the layout.
        return dynamic_cast<ui::Button*>(ui::Helper::seekWidgetByName(layoutRoot, name));
    }

    std::vector<int> taps;
    int resets = 0;
};

class DecorationBase : public gametest::MakingFixture {
protected:
    DecorationBase() {
        screen = createInstance<RecordingDecoration>();
        // A fatal ASSERT returns from the function it stands in, which a constructor does not
        // allow, so this check can only be an EXPECT.
        EXPECT_NE(screen, nullptr);
        GameControl::getInstance()->setNextScene(BaseScene::create(screen));
        GameControl::getInstance()->change(false, false);
        h.step(2);
    }

    // Searches the running scene afresh on each call, so a null result also serves as the proof
    // that the dialog has closed.
    MyDialog* dialog() { return findNode<MyDialog>(h.runningScene()); }
    // Waits out the dialog's opening, taps button 0 (yes) or 1 (no) and lets it close.
    void answer(int button) {
        h.advance(0.2);
        auto* sprite = findNode<EventSprite>(dialog(), [&](EventSprite* s) { return s->getTag() == button; });
        // The fatal check leaves only this helper; the calling test carries on after it.
        ASSERT_NE(sprite, nullptr);
        h.tap(centreOf(sprite));
        h.advance(0.3);
    }

    RecordingDecoration* screen = nullptr;
};

TEST_F(DecorationBase, TheBarSitsEmptyOnItsWidgetUntilTheFirstCategory) {
    ui::Widget* root = screen->getLayoutRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), screen);
    EXPECT_EQ(root->getLocalZOrder(), 100);
    EXPECT_TRUE(ui::Helper::seekWidgetByName(root, "public_btn_next")->isVisible());

    MyScollView* bar = screen->getItemBar();
    ASSERT_NE(bar, nullptr);
    ui::Widget* barWidget = ui::Helper::seekWidgetByName(root, "icon-bar_bg");
    EXPECT_EQ(bar->getParent(), barWidget);
    EXPECT_EQ(bar->getLocalZOrder(), 111);
    EXPECT_EQ(bar->getViewSize(), Size(600, 154));
    EXPECT_EQ(bar->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_FLOAT_EQ(bar->getSpace(), 10);
    EXPECT_EQ(bar->getPosition(), Vec2(barWidget->getContentSize().width / 2, barWidget->getContentSize().height / 2));
    EXPECT_TRUE(bar->getItems().empty());

    // The making frame's entrance does not run: no character comes in, no chooser opens.
    h.advance(1.0);
    EXPECT_FALSE(screen->getModel(0)->isVisible());
    EXPECT_EQ(screen->getToolPopup(), nullptr);

    EXPECT_EQ(screen->getCurrentCategory(), -1);
    EXPECT_EQ(screen->getCategoryNames(), SingleTon<DecorCategory>::getInstance()->getCategoryNames());
    ASSERT_NE(screen->getSelectionMark(), nullptr);
    // The mark exists from the start but hangs under no item until one is picked.
    EXPECT_EQ(screen->getSelectionMark()->getParent(), nullptr);
    EXPECT_NE(screen->getSelectionMark()->getDescriptionPicture().find("icon_bg_u.png"), std::string::npos);
}

// A category button shows its selected picture while its icons fill the bar; the button before
// it goes back to normal. The selected category again only forgets the picked item, and a name
// that is no category changes nothing.
TEST_F(DecorationBase, SwitchingCategoriesChangesTheButtonsAndTheBar) {
    DecorationReader* reader = DecorationReader::getInstance();
    DecorCategory* categories = SingleTon<DecorCategory>::getInstance();

    h.tap(centreOf(screen->button("dec_btn_candy")));  // a real tap on a category button
    EXPECT_EQ(screen->getCurrentCategory(), 1);
    EXPECT_EQ(categories->getCurrentCateGory(), 1);
    // The count runs on through the whole test: 1 after candy, 2 after cookie, and still 2 once
    // cookie is tapped again.
    EXPECT_EQ(effectsPlayed(kSwitchSound), 1u);
    EXPECT_EQ(screen->button("dec_btn_candy")->getNormalFile(), reader->getCategoryIcon_h("dec_btn_candy"));
    EXPECT_EQ(screen->button("dec_btn_candy")->getPressedFile(), reader->getCategoryIcon_h("dec_btn_candy"));
    MyBaseAdapter* candyAdapter = screen->getItemBar()->getAdapter();
    ASSERT_NE(candyAdapter, nullptr);
    EXPECT_EQ(candyAdapter->getFilePath(), reader->getIconPath("dec_btn_candy"));

    screen->clickList("dec_btn_cookie");
    EXPECT_EQ(screen->getCurrentCategory(), 2);
    EXPECT_EQ(effectsPlayed(kSwitchSound), 2u);
    EXPECT_EQ(screen->button("dec_btn_candy")->getNormalFile(), reader->getCategoryIcon("dec_btn_candy"));
    EXPECT_EQ(screen->button("dec_btn_candy")->getPressedFile(), reader->getCategoryIcon("dec_btn_candy"));
    EXPECT_EQ(screen->button("dec_btn_cookie")->getNormalFile(), reader->getCategoryIcon_h("dec_btn_cookie"));
    EXPECT_EQ(screen->getItemBar()->getAdapter()->getFilePath(), reader->getIconPath("dec_btn_cookie"));

    // A bar with fewer than two items makes at() throw, which fails the test instead of reading
    // past the end.
    EventSprite* icon = screen->getItemBar()->getItems().at(1);
    h.tap(centreOf(icon));
    ASSERT_EQ(screen->getCurrentItem(), 1);
    // Kept to compare by pointer further down: the same adapter means that the bar was not filled
    // again.
    MyBaseAdapter* cookieAdapter = screen->getItemBar()->getAdapter();

    // The last name shares its prefix with the real categories, so the prefix alone must not count
    // as a category.
    for (const char* name : {"flavour", "public_btn_reste_not", "dec_btn_back"}) {
        screen->clickList(name);
        EXPECT_EQ(screen->getCurrentItem(), 1) << name;
    }
    EXPECT_EQ(screen->getSelectionMark()->getParent(), icon);

    h.tap(centreOf(screen->button("dec_btn_cookie")));
    EXPECT_EQ(effectsPlayed(kSwitchSound), 2u);
    EXPECT_EQ(screen->getItemBar()->getAdapter(), cookieAdapter);
    EXPECT_EQ(screen->getCurrentItem(), -1);
    EXPECT_EQ(screen->getSelectionMark()->getParent(), nullptr);
    EXPECT_EQ(screen->getCurrentCategory(), 2);
}

TEST_F(DecorationBase, ItemTapsReachTheScreenWithTheAddSoundExceptWhileTheBarSlides) {
    screen->clickList("dec_btn_Straws");
    const std::vector<EventSprite*>& items = screen->getItemBar()->getItems();
    // Index 2 is used next, so a shorter bar has to end the test here.
    ASSERT_GE(items.size(), 3u);
    h.tap(centreOf(items[2]));
    // The braces make a list with the single element 2, not two elements. The same comparison
    // after the second tap shows that item 0 was not added.
    EXPECT_EQ(screen->taps, std::vector<int>{2});
    EXPECT_EQ(effectsPlayed(kAddSound), 1u);

    screen->showDecBg();
    EXPECT_TRUE(screen->getIsBarMoving());
    h.step();
    // The centre is worked out again here because the bar is on the move.
    h.tap(centreOf(screen->getItemBar()->getItems()[0]));
    EXPECT_EQ(screen->taps, std::vector<int>{2});
    EXPECT_EQ(effectsPlayed(kAddSound), 1u);
    h.advance(0.45);
    EXPECT_FALSE(screen->getIsBarMoving());
}

// Only yes resets; no and the back key (which answers no) leave everything as it was.
TEST_F(DecorationBase, ResetAsksFirstAndOnlyYesResets) {
    // This is a screen point, not the button, and it is used for all three taps, so the button has
    // to stay in place between dialogs.
    const Vec2 resetButton = centreOf(screen->button("public_btn_reste"));
    h.tap(resetButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(flowtest::showsText(dialog(), "Are you sure you want to reset?"));
    answer(MyDialog::kButtonNo);
    EXPECT_EQ(dialog(), nullptr);

    h.tap(resetButton);
    h.advance(0.2);
    h.backKey();
    h.advance(0.3);
    EXPECT_EQ(dialog(), nullptr);
    // One check covers both refusals, the tapped no and the back key, since the counter is never
    // set back within the test.
    EXPECT_EQ(screen->resets, 0);

    h.tap(resetButton);
    answer(MyDialog::kButtonYes);
    EXPECT_EQ(screen->resets, 1);
}

}  // namespace
