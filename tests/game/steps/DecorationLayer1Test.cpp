/*
 * Drives the cup decoration screen by taps and checks what it shows against what it leaves in the
 * static store, PageData and decorationPageData. A picked icon flies in (straw, label), lands as a
 * sticker in the centre (topper, cookie, fruit) or arms the cup area for taps (candy, sprinkle).
 * The store holds references to the stickers, so they outlive a screen and the next one takes them
 * over again. What a screen should start with must therefore be stored before open(). Flights last
 * about a second with input off, hence the waits of 1.02 seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../frame/ControlTestSupport.h"
#include "base/Random.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/AdsLoadingScene.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/HomeLayer.h"
#include "frame/Jd_Model.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "frame/PageData.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "steps/AddIceStep.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationLayer1.h"
#include "steps/DecorationReader.h"
#include "steps/EateLayer.h"
#include "support/GameFixture.h"
#include "ui/Helper.h"
#include "ui/ScrollView.h"
#include "widgets/Button.h"
#include "widgets/EventSprite.h"
#include "widgets/FillMaterialModel.h"
#include "widgets/MyBaseAdapter.h"
#include "widgets/MyScollView.h"
#include "widgets/ShadeSprite.h"

using namespace engine;
using flowtest::centreOf;
using flowtest::findNode;
using namespaceVb::VbVisibleRect;

namespace {

constexpr const char* kAddSound = "sound/new/add.mp3";
constexpr const char* kNextSound = "sound/new/next.mp3";

using gametest::real;
using gametest::shows;

// Looks at direct children only, in child order, so a sticker in one of the screen's layers is not
// found by asking the screen itself. Among labels of equal z-order the older one comes first.
std::vector<FillMaterialModel*> stickersIn(Node* parent) {
    std::vector<FillMaterialModel*> found;
    for (Node* child : parent->getChildren())
        if (auto* sticker = dynamic_cast<FillMaterialModel*>(child)) found.push_back(sticker);
    return found;
}

// Raw pointers make the lists easy to compare with ==, but they keep nothing alive: the result is
// good only while the store, or someone else, still holds the stickers.
std::vector<FillMaterialModel*> listed(const StickerList& list) {
    std::vector<FillMaterialModel*> found;
    for (const RefPtr<FillMaterialModel>& sticker : list) found.push_back(sticker.get());
    return found;
}

// The cup decoration on the tall frame (design points lie 88 points up), built the way the
// cream topping's Next builds it, with cream 1 chosen and the store otherwise empty.
class CupDecoration : public gametest::MakingFixture {
protected:
    // The store is static and would carry stickers from one test into the next, so it is cleared
    // here and again in the destructor. The cream is saved after the clear, which would otherwise
    // wipe it. The fixed seed makes random choices, such as the turn of a drop, repeat from run to
    // run.
    CupDecoration() {
        seedRandom(11);
        PageData::clear();
        addIcePageData::saveIceIndex(1);
    }
    ~CupDecoration() override { PageData::clear(); }

    // Fill the store before calling this, since the new screen shows what it finds there. Each
    // call builds a fresh screen and replaces the `screen` pointer; pointers to parts of an
    // earlier screen must not be used afterwards. The two steps let the scene change take effect
    // before the test taps anything.
    DecorationLayer1* open(bool inMyGameScene = false) {
        screen = DecorationLayer1::create();
        EXPECT_NE(screen, nullptr);
        BaseScene* scene = inMyGameScene ? MyGameScene::create(screen) : BaseScene::create(screen);
        GameControl::getInstance()->setNextScene(scene);
        GameControl::getInstance()->change(false, false);
        h.step(2);
        return screen;
    }
    // Away to an empty screen, so that this one is freed.
    void leave() {
        BaseScene* other = MyGameScene::create(flowtest::ProbeScreen::make());
        GameControl::getInstance()->setNextScene(other);
        GameControl::getInstance()->change(false, false);
        h.step(3);
        ASSERT_EQ(h.runningScene(), other);
        // The old screen has been let go by now, so the pointer is dropped. Helpers that use
        // `screen` need another open() first.
        screen = nullptr;
    }

    ui::Widget* widget(const std::string& name) const {
        return ui::Helper::seekWidgetByName(screen->getLayoutRoot(), name);
    }
    // Taps icon `index` of the category's bar (buttons off the row's view are reached directly).
    void pick(const std::string& category, int index) {
        // The category comes first because it decides which icons the bar holds; the items are
        // read only after that. clickList is called directly, so the category's own button need
        // not be in view.
        screen->clickList(category);
        const std::vector<EventSprite*>& items = screen->getItemBar()->getItems();
        ASSERT_LT(index, static_cast<int>(items.size()));
        h.tap(centreOf(items[index]));
    }
    // What the screen shows of a picture, among its own children.
    std::vector<Node*> showing(const std::string& picture) const {
        // Layers are not searched. During a flight both the old and the new picture are children
        // of the screen, so the count tells whether the old one has gone yet.
        std::vector<Node*> found;
        for (Node* child : screen->getChildren())
            if (shows(child, picture)) found.push_back(child);
        return found;
    }
    // Searches the whole running scene, as the dialog is not looked for under the decoration
    // screen. The result is null when no dialog is open.
    MyDialog* dialog() { return findNode<MyDialog>(h.runningScene()); }
    // The dialog's buttons are told apart by tag, kButtonYes or kButtonNo. Time passes before the
    // search so the dialog can come in, and after the tap so the answer can take effect.
    void answer(int button) {
        h.advance(0.2);
        auto* sprite = findNode<EventSprite>(dialog(), [&](EventSprite* s) { return s->getTag() == button; });
        ASSERT_NE(sprite, nullptr);
        h.tap(centreOf(sprite));
        h.advance(0.3);
    }
    // Brings the sticker's frame up with a tap and releases its close handle.
    void deleteSticker(FillMaterialModel* sticker) {
        // Both points are given in the sticker's own space and converted at the moment of the tap,
        // so this also works for a sticker that has been moved, turned or scaled. The order
        // matters: the close handle belongs to the frame, which the first tap brings up.
        h.tap(sticker->convertToWorldSpace(Vec2(127, 127)));
        h.tap(sticker->convertToWorldSpace(sticker->getCloseBtn()->getPosition()));
    }

    DecorationLayer1* screen = nullptr;
};

// The table, the cup and what is in it, in their drawing order, the sprinkles in the bar, and
// the friends coming in decorating while the main character rolls in to the right of the cup.
TEST_F(CupDecoration, ANewScreenShowsTheCupAndBringsTheCharactersIn) {
    // Here -1 means nothing is saved. The first case has cream 1 and no straw, so straw 0 must
    // appear by default; the second has straw 2 and no cream, so no cream may be shown.
    const struct {
        int cream;
        int straw;
    } cases[] = {{1, -1}, {-1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.straw);
        // Removes what the constructor or the previous case stored; without it the second case
        // would still have cream 1. The audio trace is cleared too, because the entrance sound is
        // counted as exactly one per screen.
        PageData::clear();
        AudioEngine::getInstance()->clearTrace();
        if (c.cream >= 0) addIcePageData::saveIceIndex(c.cream);
        if (c.straw >= 0) decorationPageData::saveStraw(c.straw);
        open();

        const Vec2 cup = real(321.5f, 350);
        // From back to front the screen stacks the table at 3, cup0 at 4, the drink at 5, the
        // cream at 6, the straw at 7, the bite layer at 8, the label at 9, cup1 at 10 and the move
        // and fruit layers at 11. What lies between 4 and 10 thus appears inside or behind the
        // front of the cup, while toppers and fruit lie over it.
        const struct {
            std::string picture;
            int z;
            Vec2 at;
        } pictures[] = {{"image_ld/table2.png", 3, real(322, 147.5f)},
                        {"image_ld/cup0.png", 4, cup},
                        {"image_ld/cup1.png", 10, cup},
                        {DecorationReader::getInstance()->getDecPath("dec_btn_Straws", c.straw < 0 ? 0 : c.straw), 7,
                         real(402, 515)}};
        for (const auto& p : pictures) {
            const std::vector<Node*> nodes = showing(p.picture);
            ASSERT_EQ(nodes.size(), 1u) << p.picture;
            EXPECT_EQ(nodes[0]->getLocalZOrder(), p.z) << p.picture;
            expectAt(nodes[0], p.at, p.picture.c_str());
        }
        EXPECT_EQ(screen->getStraw(), showing(pictures[3].picture).at(0));
        auto* drink = findNode<ShadeSprite>(screen);
        ASSERT_NE(drink, nullptr);
        EXPECT_EQ(drink->getLocalZOrder(), 5);
        expectAt(drink, cup, "drink");
        const std::vector<Node*> cream = showing(DecorationReader::getInstance()->getDecPath("cream", 1));
        ASSERT_EQ(cream.size(), c.cream >= 0 ? 1u : 0u);
        if (!cream.empty()) {
            EXPECT_EQ(cream[0]->getLocalZOrder(), 6);
            expectAt(cream[0], cup + Vec2(0, 257), "cream");
        }

        EXPECT_EQ(screen->getBiteLayer()->getLocalZOrder(), 8);
        EXPECT_EQ(screen->getMoveLayer()->getLocalZOrder(), 11);
        EXPECT_EQ(screen->getFruitLayer()->getLocalZOrder(), 11);
        const std::vector<Node*>& children = screen->getChildren();
        // Both layers have z-order 11, so only their order among the children decides which is
        // drawn on top: the fruit layer comes later and covers the move layer.
        EXPECT_LT(std::find(children.begin(), children.end(), screen->getMoveLayer()),
                  std::find(children.begin(), children.end(), screen->getFruitLayer()));
        EXPECT_EQ(screen->getCategoryScroll(), widget("decorate_scroll"));
        // The sprinkles, index 5, are open without any tap, and the screen and the shared
        // DecorCategory must agree on that.
        EXPECT_EQ(screen->getCurrentCategory(), 5);
        EXPECT_EQ(SingleTon<DecorCategory>::getInstance()->getCurrentCateGory(), 5);
        EXPECT_EQ(screen->getItemBar()->getAdapter()->getFilePath(),
                  DecorationReader::getInstance()->getIconPath("dec_btn_sprinkle"));
        EXPECT_EQ(screen->getToolButton(), nullptr);
        EXPECT_TRUE(widget("public_btn_next")->isVisible());

        EXPECT_EQ(effectsPlayed("sound/success_stars.mp3"), 1u);
        if (c.straw >= 0) continue;  // the characters are seen coming in once
        h.advance(2.1);
        const Vec2 centre = VbVisibleRect::getCenterOfScene();
        expectAt(screen->getModel(0), screen->getMainPoint(), "main character");
        expectAt(screen->getModel(0), centre + Vec2(150, 20), "main character");
        Jd_Model* right = screen->getModel(1);
        Jd_Model* left = screen->getModel(2);
        // Either friend may end up on either side, so the two are sorted by x before their places
        // are checked. Only the local pointers are swapped.
        if (right->getPositionX() < left->getPositionX()) std::swap(right, left);
        expectAt(right, centre + Vec2(150, 150), "right friend");
        expectAt(left, centre + Vec2(-150, 150), "left friend");
        EXPECT_FLOAT_EQ(right->getScaleX(), 0.6f);
        // The negative x scale mirrors the left friend, so the two face opposite ways at the same
        // size.
        EXPECT_FLOAT_EQ(left->getScaleX(), -0.6f);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(screen->getModel(i)->isVisible());
        EXPECT_TRUE(inputOn());
    }
}

// Each category's item goes where the drinking screen will look for it: the straw index into
// the store, stickers under their category name into the right list and layer.
TEST_F(CupDecoration, EachCategoryPlacesItsItemWhereTheDrinkingScreenFindsIt) {
    open();

    pick("dec_btn_Straws", 1);
    // The index is stored at the tap, not at the landing, so the store is already right while the
    // straw is still in the air. Input stays off until it lands.
    EXPECT_EQ(decorationPageData::getStraw(), 1);
    EXPECT_FALSE(inputOn());
    const std::string straw1 = DecorationReader::getInstance()->getDecPath("dec_btn_Straws", 1);
    Node* flying = showing(straw1).at(0);
    expectAt(flying, VbVisibleRect::getRealPoint(0, 900, true, false, true), "flight start");
    // Straw 0 stays on the cup during the flight and goes when the new one lands, so the cup is
    // never seen without a straw.
    EXPECT_EQ(showing(DecorationReader::getInstance()->getDecPath("dec_btn_Straws", 0)).size(), 1u);
    h.advance(1.02);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(screen->getStraw(), flying);
    expectAt(flying, real(402, 515), "on the cup");
    EXPECT_TRUE(showing(DecorationReader::getInstance()->getDecPath("dec_btn_Straws", 0)).empty());

    // The lists are held by reference, so each pass sees the store as it is then, not as it was
    // when the table was built. Cookies and fruit share the eats list but lie in different layers,
    // which is why each layer is expected to hold exactly one sticker.
    const struct {
        const char* category;
        Layer* layer;
        int z;
        const StickerList& list;
    } cases[] = {{"dec_btn_Toys", screen->getMoveLayer(), 10, decorationPageData::decs},
                 {"dec_btn_cookie", screen->getBiteLayer(), 0, decorationPageData::eats},
                 {"dec_btn_friut", screen->getFruitLayer(), 10, decorationPageData::eats}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        pick(c.category, 2);
        const std::vector<FillMaterialModel*> placed = stickersIn(c.layer);
        ASSERT_EQ(placed.size(), 1u);
        FillMaterialModel* sticker = placed[0];
        EXPECT_EQ(sticker->getName(), c.category);
        EXPECT_EQ(sticker->getLocalZOrder(), c.z);
        EXPECT_EQ(std::string(sticker->getResourceName()),
                  DecorationReader::getInstance()->getDecPath(c.category, 2));
        expectAt(sticker, VbVisibleRect::getCenterOfScene(), "centre");
        EXPECT_TRUE(sticker->isFrameShown());
        EXPECT_EQ(listed(c.list).back(), sticker);
    }
    EXPECT_EQ(decorationPageData::decs.size(), 1u);
    EXPECT_EQ(decorationPageData::eats.size(), 2u);
    // One sound for the straw and one for each of the three stickers.
    EXPECT_EQ(effectsPlayed(kAddSound), 4u);

    // A sticker deleted with its close handle leaves its list.
    deleteSticker(stickersIn(screen->getFruitLayer()).at(0));
    EXPECT_TRUE(stickersIn(screen->getFruitLayer()).empty());
    EXPECT_EQ(decorationPageData::eats.size(), 1u);
    // Cookie and fruit were both in this list; the delete must take out the fruit's entry and
    // leave the cookie's.
    EXPECT_EQ(decorationPageData::eats[0]->getName(), "dec_btn_cookie");
}

// A tap in the cup area drops one fixed, turned item of the picked candy or sprinkle; without a
// picked item, or outside the area, the tap goes on to what lies below.
TEST_F(CupDecoration, CandyAndSprinklesDropWhereTheCupAreaIsTapped) {
    open();
    int below = 0;
    EventListenerTouchOneByOne* probe = EventListenerTouchOneByOne::create();
    // Counts the touches that the cup area lets through. It returns false, so it claims nothing,
    // and it is tied to the straw, which is drawn below the layers that take stickers and so gets
    // a touch only after them.
    probe->onTouchBegan = [&below](Touch*, Event*) { return ++below, false; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(probe, screen->getStraw());

    const Vec2 inCup = real(300, 600);
    h.tap(inCup);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(decorationPageData::eats.empty());

    pick("dec_btn_sprinkle", 2);
    EventSprite* icon = screen->getItemBar()->getItems()[2];
    // The mark is a child of the picked icon, drawn behind it because of z-order -1, and its
    // position is the icon's centre in the icon's own space.
    EXPECT_EQ(screen->getSelectionMark()->getParent(), icon);
    EXPECT_EQ(screen->getSelectionMark()->getLocalZOrder(), -1);
    expectAt(screen->getSelectionMark(), Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));

    // Only the difference is checked below, so sounds made by picking do not matter.
    const size_t addsBefore = effectsPlayed(kAddSound);
    // The last two points lie just inside the lower left and upper right of the area. Together
    // with the misses tapped further down they pin its edges: left between 20 and 22, right
    // between 588 and 590, bottom between 311 and 313, all in design points.
    for (Vec2 at : {inCup, real(22, 313), real(588, 979)}) {
        h.tap(at);
        ASSERT_FALSE(decorationPageData::eats.empty());
        FillMaterialModel* drop = decorationPageData::eats.back().get();
        EXPECT_EQ(drop->getParent(), screen->getBiteLayer());
        EXPECT_EQ(drop->getLocalZOrder(), 1);
        // Unlike a sticker, a drop carries no category name. It is also disabled, so later taps
        // cannot bring up a frame on it.
        EXPECT_EQ(drop->getName(), "");
        EXPECT_EQ(std::string(drop->getResourceName()),
                  DecorationReader::getInstance()->getDecPath("dec_btn_sprinkle", 2));
        expectAt(drop, at, "drop");
        EXPECT_FALSE(drop->isEnable());
        EXPECT_FALSE(drop->isFrameShown());
        const float rotation = drop->getRotation();
        // A float survives the trip through int only if it is whole, so the turn is a whole number
        // of degrees from 0 to 359.
        EXPECT_EQ(rotation, static_cast<float>(static_cast<int>(rotation)));
        EXPECT_TRUE(rotation >= 0 && rotation < 360);
    }
    EXPECT_EQ(decorationPageData::eats.size(), 3u);
    EXPECT_EQ(effectsPlayed(kAddSound), addsBefore + 3);
    // Still 1: the three taps that dropped an item were claimed and did not reach the probe. The
    // three misses below then raise it to 4.
    EXPECT_EQ(below, 1);

    for (Vec2 outside : {real(20, 600), real(590, 600), real(300, 311)}) h.tap(outside);
    EXPECT_EQ(decorationPageData::eats.size(), 3u);
    EXPECT_EQ(below, 4);

    // Another category forgets the pick; candy picked then drops candy.
    screen->clickList("dec_btn_candy");
    // Changing the category takes the mark off its icon and disarms the cup area, so the next tap
    // drops nothing and reaches the probe as its fifth touch. An icon of the new category has to
    // be picked first.
    EXPECT_EQ(screen->getSelectionMark()->getParent(), nullptr);
    h.tap(inCup);
    EXPECT_EQ(decorationPageData::eats.size(), 3u);
    EXPECT_EQ(below, 5);
    pick("dec_btn_candy", 0);
    h.tap(inCup);
    ASSERT_EQ(decorationPageData::eats.size(), 4u);
    EXPECT_EQ(std::string(decorationPageData::eats.back()->getResourceName()),
              DecorationReader::getInstance()->getDecPath("dec_btn_candy", 0));
}

// A new label lands on the place of the one on the cup, with its turn and size, and only then
// does the old one go; without a label on the cup it lands left of the centre.
TEST_F(CupDecoration, ASecondLabelTakesThePlaceOfTheFirstWhenItLands) {
    open();
    const Vec2 freePlace = VbVisibleRect::getCenterOfScene() + Vec2(-80, 80);

    pick("dec_btn_label", 0);
    EXPECT_FALSE(inputOn());
    FillMaterialModel* first = screen->getCurrentLabel();
    // A label becomes the current one on landing, not at the tap, so there is none during the
    // first flight.
    EXPECT_EQ(first, nullptr);
    h.advance(1.02);
    first = screen->getCurrentLabel();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(first->getLocalZOrder(), 9);
    EXPECT_EQ(first->getName(), "dec_btn_label");
    EXPECT_FALSE(first->isFrameShown());
    expectAt(first, freePlace, "first label");
    EXPECT_EQ(listed(decorationPageData::decs), std::vector<FillMaterialModel*>{first});

    h.advance(0.5);  // the wiggle is over
    // Place, turn and size are all changed from their defaults, so that a second label landing at
    // the free place, upright or at normal size would be noticed.
    first->setPosition(real(400, 450));
    first->setRotation(30);
    first->setScale(1.2f);
    pick("dec_btn_label", 1);
    // Right after the pick the store holds neither label: the old one has left it although it is
    // still on the screen, and the new one enters it on landing.
    EXPECT_TRUE(decorationPageData::decs.empty());
    EXPECT_EQ(first->getParent(), screen);
    std::vector<FillMaterialModel*> labels = stickersIn(screen);
    ASSERT_EQ(labels.size(), 2u);
    // Both labels have z-order 9, so the newer one comes second. It takes the turn and size of the
    // old label at the start of the flight; only its position has to wait for the landing.
    FillMaterialModel* second = labels[1];
    EXPECT_FLOAT_EQ(second->getRotation(), 30);
    EXPECT_FLOAT_EQ(second->getScaleX(), 1.2f);
    h.advance(0.5);
    EXPECT_EQ(first->getParent(), screen);  // still there while the new one flies
    // Adds up to 1.05 seconds since the pick, just past the end of the flight.
    h.advance(0.55);
    EXPECT_EQ(stickersIn(screen), std::vector<FillMaterialModel*>{second});
    EXPECT_EQ(screen->getCurrentLabel(), second);
    expectAt(second, real(400, 450), "second label");
    EXPECT_EQ(listed(decorationPageData::decs), std::vector<FillMaterialModel*>{second});

    deleteSticker(second);
    EXPECT_EQ(screen->getCurrentLabel(), nullptr);
    EXPECT_TRUE(decorationPageData::decs.empty());
    // The deleted label had been at (400, 450). The next one must ignore that and use the free
    // place, which shows that no memory of a deleted label remains.
    pick("dec_btn_label", 2);
    h.advance(1.02);
    ASSERT_NE(screen->getCurrentLabel(), nullptr);
    expectAt(screen->getCurrentLabel(), freePlace, "after a delete");
}

// Back from the drinking screen: the same stickers come back where they were, their frames
// hidden and the drops fixed, and the restored label is the label.
TEST_F(CupDecoration, BackFromDrinkingShowsTheCupAsItWasLeft) {
    open();
    // The order of the picks fixes the indices used below. decs gets the label, then the topper;
    // eats gets the cookie, the fruit and the drop. The straw is in neither list, as only its
    // index is stored.
    pick("dec_btn_Straws", 3);
    h.advance(1.02);
    pick("dec_btn_label", 1);
    h.advance(1.02);
    pick("dec_btn_Toys", 0);
    FillMaterialModel* topper = decorationPageData::decs.back().get();
    // A new sticker starts in the centre, so moving this one away is what tells a kept position
    // from a default one.
    topper->setPosition(real(470, 380));
    pick("dec_btn_cookie", 1);
    pick("dec_btn_friut", 0);
    pick("dec_btn_sprinkle", 1);
    // Away from the centre, where the cookie and the fruit lie, so the tap reaches the cup area
    // and not a sticker.
    h.tap(real(100, 350));
    const std::vector<FillMaterialModel*> decs = listed(decorationPageData::decs);
    const std::vector<FillMaterialModel*> eats = listed(decorationPageData::eats);
    ASSERT_EQ(decs.size(), 2u);
    ASSERT_EQ(eats.size(), 3u);

    leave();
    // The stickers outlive the screen, so a callback left on them would reach into freed memory at
    // the next delete. Leaving the screen must therefore clear it, for both lists.
    for (FillMaterialModel* sticker : decs) EXPECT_FALSE(sticker->deleteCallback) << "no call into a freed screen";
    for (FillMaterialModel* sticker : eats) EXPECT_FALSE(sticker->deleteCallback);

    open(true);
    EXPECT_NE(dynamic_cast<MyGameScene*>(h.runningScene()), nullptr);
    EXPECT_TRUE(shows(screen->getStraw(), DecorationReader::getInstance()->getDecPath("dec_btn_Straws", 3)));
    // These are the same objects as before, not copies. Their names and lists decide where they
    // go: the label to the screen itself, the topper to the move layer, the cookie to the bite
    // layer and the fruit to the fruit layer.
    EXPECT_EQ(screen->getCurrentLabel(), decs[0]);
    EXPECT_EQ(decs[0]->getParent(), screen);
    EXPECT_EQ(decs[0]->getLocalZOrder(), 9);
    EXPECT_EQ(decs[1]->getParent(), screen->getMoveLayer());
    EXPECT_EQ(decs[1]->getLocalZOrder(), 10);
    expectAt(decs[1], real(470, 380), "topper");
    EXPECT_EQ(eats[0]->getParent(), screen->getBiteLayer());
    EXPECT_EQ(eats[0]->getLocalZOrder(), 0);
    EXPECT_EQ(eats[1]->getParent(), screen->getFruitLayer());
    EXPECT_EQ(eats[1]->getLocalZOrder(), 10);
    EXPECT_EQ(eats[2]->getParent(), screen->getBiteLayer());
    // The unnamed drop goes back above the cookie in the bite layer, at 1 over 0, and stays fixed.
    EXPECT_EQ(eats[2]->getLocalZOrder(), 1);
    EXPECT_FALSE(eats[2]->isEnable());
    expectAt(eats[2], real(100, 350), "drop");
    for (FillMaterialModel* sticker : decs) EXPECT_FALSE(sticker->isFrameShown());
    for (FillMaterialModel* sticker : eats) EXPECT_FALSE(sticker->isFrameShown());
    // Restoring must not add the stickers to the store a second time or change their order.
    EXPECT_EQ(listed(decorationPageData::decs), decs);
    EXPECT_EQ(listed(decorationPageData::eats), eats);

    // The restored label can be deleted like a new one, and a new one then lands left of the centre.
    deleteSticker(decs[0]);
    // The label is out of both the screen and the store, so the new screen has put its own delete
    // callback on the stickers it took over.
    EXPECT_EQ(screen->getCurrentLabel(), nullptr);
    EXPECT_EQ(listed(decorationPageData::decs), std::vector<FillMaterialModel*>{decs[1]});
    // Taking out the middle entry must leave its neighbours in their order.
    deleteSticker(eats[1]);
    EXPECT_EQ(listed(decorationPageData::eats), (std::vector<FillMaterialModel*>{eats[0], eats[2]}));
}

// Reset empties the cup and the store after yes only; straw 0 flies in and the cream stays.
TEST_F(CupDecoration, ResetClearsTheCupAfterYes) {
    // The store is filled by hand, before open(), so that the screen finds a used cup without any
    // flights to wait for. The sprinkle gets an empty name, as a real drop has.
    decorationPageData::saveStraw(2);
    const struct {
        const char* picture;  // of item 0 of that category
        const char* name;
        StickerList& list;
    } kept[] = {{"dec_btn_label", "dec_btn_label", decorationPageData::decs},
                {"dec_btn_Toys", "dec_btn_Toys", decorationPageData::decs},
                {"dec_btn_cookie", "dec_btn_cookie", decorationPageData::eats},
                {"dec_btn_sprinkle", "", decorationPageData::eats}};
    // Held by the test: the store lets go of them.
    std::vector<RefPtr<FillMaterialModel>> placed;
    for (const auto& k : kept) {
        const std::string picture = DecorationReader::getInstance()->getDecPath(k.picture, 0);
        FillMaterialModel* sticker = FillMaterialModel::create(picture.c_str());
        ASSERT_NE(sticker, nullptr) << k.picture;
        sticker->setName(k.name);
        k.list.emplace_back(sticker);
        placed.emplace_back(sticker);
    }
    open();
    // The screen has recognised the stored label as its current one, so the check for null after
    // the reset means something.
    ASSERT_EQ(screen->getCurrentLabel(), placed[0].get());

    const Vec2 resetButton = centreOf(widget("public_btn_reste"));
    h.tap(resetButton);
    answer(MyDialog::kButtonNo);
    // After no, both lists and the straw index are as they were.
    EXPECT_EQ(decorationPageData::decs.size(), 2u);
    EXPECT_EQ(decorationPageData::eats.size(), 2u);
    EXPECT_EQ(decorationPageData::getStraw(), 2);

    h.tap(resetButton);
    answer(MyDialog::kButtonYes);
    EXPECT_EQ(effectsPlayed("sound/new/reset.mp3"), 1u);
    for (const RefPtr<FillMaterialModel>& sticker : placed) EXPECT_EQ(sticker->getParent(), nullptr);
    EXPECT_TRUE(decorationPageData::decs.empty());
    EXPECT_TRUE(decorationPageData::eats.empty());
    // The straw's entry is removed, not set to 0. A screen that finds no entry shows straw 0
    // anyway.
    EXPECT_EQ(PageData::intData.count(decorationPageData::Straw_key), 0u);
    EXPECT_EQ(screen->getCurrentLabel(), nullptr);
    // Straw 0 comes in by the same kind of flight as a picked one, so input is off and the old
    // straw is checked for only after the landing.
    EXPECT_FALSE(inputOn());
    h.advance(1.02);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(shows(screen->getStraw(), DecorationReader::getInstance()->getDecPath("dec_btn_Straws", 0)));
    EXPECT_EQ(showing(DecorationReader::getInstance()->getDecPath("dec_btn_Straws", 2)).size(), 0u);
    EXPECT_EQ(showing(DecorationReader::getInstance()->getDecPath("cream", 1)).size(), 1u);
}

// The arrows turn the category row by one button, from the nearest whole page, within its ends.
TEST_F(CupDecoration, TheArrowsTurnTheCategoryRowOneButtonAtATime) {
    open();
    ui::ScrollView* row = screen->getCategoryScroll();
    ASSERT_NE(row, nullptr);
    // One button is 154 wide. From -200 the row is 1.3 buttons in, which rounds to 1, so next goes
    // to 2, or -308. From -240 it is 1.56 in, which rounds to 2, so back goes to 1, or -154. At
    // the ends, 0 and -616, an arrow leading further out changes nothing.
    const struct {
        float from;
        const char* arrow;
        float to;
    } cases[] = {{0, "dec_btn_next", -154},   {-154, "dec_btn_next", -308}, {-200, "dec_btn_next", -308},
                 {-240, "dec_btn_back", -154}, {0, "dec_btn_back", 0},       {-616, "dec_btn_next", -616}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
        row->setInnerContainerPosition(Vec2(c.from, 0));
        h.tap(centreOf(widget(c.arrow)));
        h.advance(0.3);
        EXPECT_NEAR(row->getInnerContainerPosition().x, c.to, 0.5);
    }
}

TEST_F(CupDecoration, BackRebuildsTheCreamToppingAndTheBackKeyAsksToStartOver) {
    open();
    h.tap(centreOf(widget("public_btn_back")));
    EXPECT_EQ(effectsPlayed(kNextSound), 1u);
    EXPECT_TRUE(GameControl::getInstance()->isChanging());
    // GameControl already names the new scene while the change is under way; the running scene
    // catches up only after the fade, so that is checked 1.2 seconds later.
    BaseScene* cream = GameControl::getInstance()->getCurentScene();
    EXPECT_NE(dynamic_cast<MyGameScene*>(cream), nullptr);
    EXPECT_NE(findNode<AddIceStep>(cream), nullptr);
    h.advance(1.2);
    EXPECT_EQ(h.runningScene(), cream);

    // A second screen is needed, as the tap on back has replaced the first one.
    open();
    h.backKey();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(flowtest::showsText(dialog(), "Are you sure you want to start over?"));
    answer(MyDialog::kButtonNo);
    // After no, the scene that holds this screen is still running and no change has begun.
    EXPECT_EQ(h.runningScene(), screen->getParent());
    EXPECT_FALSE(GameControl::getInstance()->isChanging());

    h.backKey();
    answer(MyDialog::kButtonYes);
    BaseScene* home = GameControl::getInstance()->getCurentScene();
    EXPECT_NE(findNode<HomeLayer>(home), nullptr);
    // The home screen sits in a plain scene, not a MyGameScene, and is reached without the ad
    // cover that Next brings up.
    EXPECT_EQ(dynamic_cast<MyGameScene*>(home), nullptr);
    EXPECT_EQ(findNode<AdsLoadingScene>(h.runningScene()), nullptr);
}

TEST_F(CupDecoration, NextWaitsForACrossPromotionAdThenFadesToDrinking) {
    open();
    h.tap(centreOf(widget("public_btn_next")));
    h.step(2);
    auto* cover = findNode<AdsLoadingScene>(h.runningScene());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), h.runningScene());
    EXPECT_EQ(cover->getAdType(), kTypeCrosspromoAds);
    // Neither the sound nor the scene change may come while the cover is up.
    EXPECT_EQ(effectsPlayed(kNextSound), 0u);
    EXPECT_FALSE(GameControl::getInstance()->isChanging());

    // The test reports the failure itself, so it needs no ad service. A failed load has to let the
    // player go on just as a finished ad would: the sound plays and the change to the drinking
    // screen starts.
    cover->onAdsLoadFailed(kTypeCrosspromoAds, "no fill");
    h.step(3);
    EXPECT_EQ(effectsPlayed(kNextSound), 1u);
    EXPECT_TRUE(GameControl::getInstance()->isChanging());
    BaseScene* drinking = GameControl::getInstance()->getCurentScene();
    EXPECT_NE(dynamic_cast<MyGameScene*>(drinking), nullptr);
    EXPECT_NE(findNode<EateLayer>(drinking), nullptr);
}

}  // namespace
