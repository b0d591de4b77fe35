#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../frame/ControlTestSupport.h"
#include "base/Random.h"
#include "frame/GameControl.h"
#include "frame/HomeLayer.h"
#include "frame/LoadingLayer.h"
#include "frame/Jd_Model.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "frame/PageData.h"
#include "photo/AnimaLayer.h"
#include "platform/AudioEngine.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationLayer1.h"
#include "steps/DecorationReader.h"
#include "steps/EatSprite.h"
#include "steps/EateLayer.h"
#include "support/GameFixture.h"
#include "ui/Helper.h"
#include "widgets/FillMaterialModel.h"
#include "widgets/ScaleButton.h"
#include "widgets/ShadeSprite.h"
#include "widgets/TranslantEventBtn.h"

using namespace engine;
using flowtest::centreOf;
using flowtest::findNode;
using namespaceVb::VbVisibleRect;

namespace {

constexpr const char* kDrinkingSound = "sound/new/drinking.mp3";
constexpr const char* kBiteSound = "sound/new/eat.mp3";
constexpr const char* kNextSound = "sound/new/next.mp3";

using gametest::real;
using gametest::shows;

std::string decPath(const std::string& category, int index) {
    return DecorationReader::getInstance()->getDecPath(category, index);
}

// A sticker as the cup decoration leaves it in the store.
FillMaterialModel* sticker(StickerList& list, const std::string& category, int index, Vec2 at, int z,
                           const std::string& name) {
    FillMaterialModel* made = FillMaterialModel::create(decPath(category, index).c_str());
    made->setName(name);
    made->setPosition(at);
    made->setLocalZOrder(z);
    list.emplace_back(made);
    return made;
}

size_t bitesIn(EatSprite* bites) { return bites ? bites->getStencilLayer()->getChildrenCount() : 0; }

// The drinking screen on the tall frame (design points lie 88 points up), built the way the cup
// decoration's Next builds it, over a store holding straw 1, cream 0, a label, a topper over the
// fruit, a cookie and a candy drop on the cookie's right side.
class DrinkingScreen : public gametest::MakingFixture {
protected:
    DrinkingScreen() {
        seedRandom(5);
        PageData::clear();
        decorationPageData::saveStraw(1);
        addIcePageData::saveIceIndex(0);
        label = sticker(decorationPageData::decs, Category::category_labels, 2, real(320, 300), 9,
                        Category::category_labels);
        label->setRotation(15);
        label->setScale(0.8f);
        sticker(decorationPageData::decs, Category::categorty_topper, 1, real(470, 420), 10,
                Category::categorty_topper);
        sticker(decorationPageData::eats, Category::category_cookies, 0, real(200, 420), 0, Category::category_cookies);
        sticker(decorationPageData::eats, Category::category_fruits, 3, real(470, 420), 10, Category::category_fruits);
        sticker(decorationPageData::eats, Category::category_candy, 1, real(240, 420), 1, "");
    }
    ~DrinkingScreen() override {
        AnimaLayer::isFirt = true;
        PageData::clear();
    }

    // With `settle`, past the entrance: the main character has arrived and input is on again.
    void open(bool settle = true) {
        screen = EateLayer::create();
        ASSERT_NE(screen, nullptr);
        GameControl::getInstance()->setNextScene(MyGameScene::create(screen));
        GameControl::getInstance()->change(false, false);
        h.step(2);
        if (settle) h.advance(1.1);
    }
    ui::Widget* layoutButton(const char* name) const {
        return ui::Helper::seekWidgetByName(screen->getLayoutRoot(), name);
    }
    // Drinking loops started, and how many of them still play.
    std::pair<size_t, size_t> drinkingLoops() const {
        size_t started = 0, playing = 0;
        AudioEngine* audio = AudioEngine::getInstance();
        for (const AudioRecord& r : audio->getTrace())
            if (r.kind == AudioRecord::Kind::PlayEffect && r.path == kDrinkingSound && r.loop) {
                ++started;
                playing += audio->isEffectPlaying(r.id);
            }
        return {started, playing};
    }
    void holdStraw(double seconds) {
        h.touchDown(0, strawPoint());
        h.advance(seconds);
        h.touchUp(0, strawPoint());
    }
    // The middle of the straw picture, on the straw itself.
    Vec2 strawPoint() const { return centreOf(screen->getStraw()); }
    float level() const { return screen->getDrink()->getSrcSprite()->getPositionY(); }
    MyDialog* dialog() { return findNode<MyDialog>(h.runningScene()); }
    void answer(int button) {
        h.advance(0.2);
        auto* sprite = findNode<EventSprite>(dialog(), [&](EventSprite* s) { return s->getTag() == button; });
        ASSERT_NE(sprite, nullptr);
        h.tap(centreOf(sprite));
        h.advance(0.3);
    }
    // Drinks the whole cup (ten times as fast as the player does) and taps the drink-again
    // button once it has arrived.
    void emptyAndAsk() {
        screen->getDrink()->setSpeed(EateLayer::kDrinkSpeed * 10);
        holdStraw(0.45);
        ASSERT_NE(screen->getDrinkAgainButton(), nullptr);
        h.advance(1.1);
        h.tap(centreOf(screen->getDrinkAgainButton()));
        ASSERT_NE(dialog(), nullptr);
    }

    EateLayer* screen = nullptr;
    FillMaterialModel* label = nullptr;
};

TEST_F(DrinkingScreen, TheCupIsRebuiltFromTheStoreAsThePlayerLeftIt) {
    open();
    Layer* cup = screen->getCupLayer();
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->getParent(), screen);
    EXPECT_EQ(cup->getLocalZOrder(), EateLayer::kCupLayerZOrder);

    ShadeSprite* drink = screen->getDrink();
    ASSERT_NE(drink, nullptr);
    EXPECT_EQ(drink->getParent(), cup);
    EXPECT_EQ(drink->getLocalZOrder(), 5);
    EXPECT_EQ(drink->getPosition(), real(321.5f, 350));
    EXPECT_EQ(drink->getActionType(), kShadeActionDown);
    EXPECT_FLOAT_EQ(drink->getDistance(), 356);
    EXPECT_FLOAT_EQ(drink->getSpeed(), 89);

    TranslantEventBtn* straw = screen->getStraw();
    ASSERT_NE(straw, nullptr);
    EXPECT_TRUE(shows(straw, decPath(Category::category_straw, 1)));
    EXPECT_EQ(straw->getParent(), cup);
    EXPECT_EQ(straw->getLocalZOrder(), 7);
    EXPECT_EQ(straw->getPosition(), real(402, 515));
    EXPECT_TRUE(straw->isSwallowTouches());

    EatSprite* cream = screen->getCreamBites();
    ASSERT_NE(cream, nullptr);
    EXPECT_EQ(cream->getParent(), cup);
    EXPECT_EQ(cream->getLocalZOrder(), 6);
    ASSERT_EQ(cream->getBiteTargets().size(), 1u);
    EXPECT_TRUE(shows(cream->getBiteTargets()[0], decPath(Category::categorty_cream, 0)));
    EXPECT_EQ(cream->getBiteTargets()[0]->getPosition(), real(321.5f, 350 + 257));

    // The label on the cup and the topper in the decoration layer: plain pictures, as placed.
    Sprite* shownLabel = findNode<Sprite>(cup, [](Sprite* s) { return s->getLocalZOrder() == 9; });
    ASSERT_NE(shownLabel, nullptr);
    EXPECT_EQ(shownLabel->getParent(), cup);
    EXPECT_TRUE(shows(shownLabel, label->getResourceName()));
    EXPECT_EQ(shownLabel->getPosition(), label->getPosition());
    EXPECT_FLOAT_EQ(shownLabel->getRotation(), 15);
    EXPECT_FLOAT_EQ(shownLabel->getScaleX(), 0.8f);
    EXPECT_EQ(dynamic_cast<FillMaterialModel*>(shownLabel), nullptr);
    Layer* decor = screen->getDecorLayer();
    EXPECT_EQ(decor->getParent(), cup);
    EXPECT_EQ(decor->getLocalZOrder(), 11);
    ASSERT_EQ(decor->getChildrenCount(), 1u);
    EXPECT_TRUE(shows(decor->getChildren()[0], decPath(Category::categorty_topper, 1)));
    EXPECT_EQ(decor->getChildren()[0]->getLocalZOrder(), 10);

    // The cookie and the drop are bitten together, the fruit on its own, in front of the toppers.
    EatSprite* edible = screen->getEdibleBites();
    ASSERT_NE(edible, nullptr);
    EXPECT_EQ(edible->getLocalZOrder(), 8);
    ASSERT_EQ(edible->getBiteTargets().size(), 2u);
    EXPECT_TRUE(shows(edible->getBiteTargets()[0], decPath(Category::category_cookies, 0)));
    EXPECT_EQ(edible->getBiteTargets()[1]->getLocalZOrder(), 1);
    EatSprite* fruit = screen->getFruitBites();
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->getLocalZOrder(), 11);
    const std::vector<Node*>& inCup = cup->getChildren();
    EXPECT_GT(std::find(inCup.begin(), inCup.end(), fruit), std::find(inCup.begin(), inCup.end(), decor));
    ASSERT_EQ(fruit->getBiteTargets().size(), 1u);
    EXPECT_TRUE(shows(fruit->getBiteTargets()[0], decPath(Category::category_fruits, 3)));

    ASSERT_NE(screen->getLayoutRoot(), nullptr);
    EXPECT_EQ(screen->getLayoutRoot()->getLocalZOrder(), 100);
}

// The characters come in, the hint slides in, Next shows; the first touch sends the hint away
// and still reaches the food under it.
TEST_F(DrinkingScreen, TheEntranceBringsTheCharactersTheHintAndNext) {
    open(false);
    EXPECT_TRUE(layoutButton("public_btn_next")->isVisible());
    EXPECT_EQ(effectsPlayed("sound/success_stars.mp3"), 1u);
    EXPECT_EQ(screen->getToolButton(), nullptr);
    h.advance(1.1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(screen->getModel(i)->isVisible()) << i;
    expectAt(screen->getModel(0), screen->getMainPoint(), "main character");
    EXPECT_EQ(screen->getMainPoint(), VbVisibleRect::getCenterOfScene() + Vec2(150, 20));
    EXPECT_FLOAT_EQ(screen->getModel(1)->getScaleX() * screen->getModel(2)->getScaleX(), -0.36f);
    EXPECT_EQ(screen->getToolPopup(), nullptr);

    RefPtr<Sprite> hint(screen->getTapHint());
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getLocalZOrder(), 19);
    expectAt(hint.get(), VbVisibleRect::getRealPoint(320, 680, true), "hint");

    h.tap(real(200, 420));
    EXPECT_EQ(screen->getTapHint(), nullptr);
    EXPECT_EQ(bitesIn(screen->getEdibleBites()), 1u);
    h.advance(0.7);
    EXPECT_EQ(hint->getParent(), nullptr);
}

// The straw drinks only while held, with the loop playing; four seconds in all empty the cup
// once, and the drink-again button comes in while the straw stops reacting.
TEST_F(DrinkingScreen, HoldingTheStrawForFourSecondsInAllEmptiesTheCupOnce) {
    open();
    const float full = level();
    holdStraw(2.0);
    EXPECT_NEAR(full - level(), 178, 2);
    EXPECT_EQ(drinkingLoops(), std::make_pair(size_t(1), size_t(0)));
    h.advance(0.2);
    EXPECT_NEAR(full - level(), 178, 2);

    h.touchDown(0, strawPoint());
    h.advance(1.0);
    EXPECT_EQ(drinkingLoops(), std::make_pair(size_t(2), size_t(1)));
    EXPECT_EQ(screen->getDrinkAgainButton(), nullptr);
    h.advance(1.2);
    h.touchUp(0, strawPoint());
    EXPECT_FLOAT_EQ(full - level(), 356);
    EXPECT_TRUE(screen->getDrink()->isEnded());
    EXPECT_EQ(drinkingLoops().second, 0u);
    EXPECT_FALSE(screen->getStraw()->isEnable());

    ScaleButton* again = screen->getDrinkAgainButton();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLocalZOrder(), 20);
    EXPECT_TRUE(again->isSwallowTouches());
    EXPECT_TRUE(shows(again, EateLayer::kDrinkAgainPicture));
    h.advance(1.1);
    expectAt(again, real(321.5f, 350), "drink again");

    const size_t started = drinkingLoops().first;
    h.tap(strawPoint());
    EXPECT_EQ(drinkingLoops().first, started);
}

// Yes fills the cup and gives a fresh cream, the other bites stay; no takes the drink away for
// good and the straw stays dead.
TEST_F(DrinkingScreen, AnotherDrinkRefillsTheCupAndANoLeavesItEmpty) {
    open();
    h.tap(real(360, 600));  // the cream, beside the straw
    h.tap(real(200, 420));  // the cookie
    RefPtr<EatSprite> bittenCream(screen->getCreamBites());
    EXPECT_EQ(bitesIn(bittenCream.get()), 1u);
    const float full = level();

    emptyAndAsk();
    EXPECT_TRUE(flowtest::showsText(dialog(), "Cool! One more drink?"));
    EXPECT_EQ(screen->getDrinkAgainButton(), nullptr);
    answer(MyDialog::kButtonYes);
    EXPECT_FLOAT_EQ(level(), full);
    EXPECT_TRUE(screen->getStraw()->isEnable());
    ASSERT_NE(screen->getCreamBites(), nullptr);
    EXPECT_EQ(bittenCream->getParent(), nullptr);
    EXPECT_EQ(bitesIn(screen->getCreamBites()), 0u);
    EXPECT_EQ(screen->getCreamBites()->getParent(), screen->getCupLayer());
    EXPECT_EQ(bitesIn(screen->getEdibleBites()), 1u);

    emptyAndAsk();
    answer(MyDialog::kButtonNo);
    EXPECT_EQ(screen->getDrink(), nullptr);
    EXPECT_EQ(findNode<ShadeSprite>(screen), nullptr);
    EXPECT_FALSE(screen->getStraw()->isEnable());
    const size_t started = drinkingLoops().first;
    holdStraw(0.5);
    EXPECT_EQ(drinkingLoops().first, started);
    EXPECT_EQ(screen->getDrinkAgainButton(), nullptr);
}

TEST_F(DrinkingScreen, WithoutCreamAnotherDrinkRefillsOnlyTheDrink) {
    addIcePageData::saveIceIndex(-1);
    open();
    EXPECT_EQ(screen->getCreamBites(), nullptr);
    emptyAndAsk();
    answer(MyDialog::kButtonYes);
    EXPECT_EQ(screen->getCreamBites(), nullptr);
    EXPECT_FALSE(screen->getDrink()->isEnded());
}

// Every tap on food bites it, under the toppers too, in each biting node under the tap; only the
// straw, on one of its opaque pixels, keeps the cream behind it from being bitten.
TEST_F(DrinkingScreen, TapsBiteTheFoodUnderThemButNotThroughTheStraw) {
    open();
    const size_t soundsBefore = effectsPlayed(kBiteSound);
    h.tap(real(240, 420));  // the drop on the cookie: one bite for both
    EXPECT_EQ(bitesIn(screen->getEdibleBites()), 1u);
    h.tap(real(470, 420));  // the fruit under the topper
    EXPECT_EQ(bitesIn(screen->getFruitBites()), 1u);
    h.tap(real(360, 600));  // the cream where the straw is transparent
    EXPECT_EQ(bitesIn(screen->getCreamBites()), 1u);
    h.tap(real(320, 300));  // the label alone
    EXPECT_EQ(effectsPlayed(kBiteSound) - soundsBefore, 3u);

    h.tap(strawPoint());  // over the cream, on the straw
    EXPECT_EQ(bitesIn(screen->getCreamBites()), 1u);
    EXPECT_EQ(drinkingLoops().first, 1u);
}

// A player who starts over on the loading screen never sees the intro; the beach after their
// first drink is still the closing scene, with its share and Next buttons.
TEST_F(DrinkingScreen, NextGoesToTheClosingBeachWithoutTheNextSoundEvenWhenTheIntroWasSkipped) {
    GameControl::getInstance()->setNextScene(MyGameScene::create(LoadingLayer::create()));
    GameControl::getInstance()->change(false, false);
    h.step(2);
    h.backKey();
    ASSERT_NE(dialog(), nullptr);
    answer(0);
    for (int i = 0; i < 120 && !findNode<HomeLayer>(h.runningScene()); ++i) h.step();
    ASSERT_NE(findNode<HomeLayer>(h.runningScene()), nullptr);
    h.advance(0.1);

    open();
    h.tap(centreOf(layoutButton("public_btn_next")));
    for (int i = 0; i < 120 && !findNode<AnimaLayer>(h.runningScene()); ++i) h.step();
    EXPECT_NE(dynamic_cast<MyGameScene*>(h.runningScene()), nullptr);
    AnimaLayer* beach = findNode<AnimaLayer>(h.runningScene());
    ASSERT_NE(beach, nullptr);
    auto* layout = findNode<ui::Widget>(beach);
    ASSERT_NE(layout, nullptr);
    for (const char* button : {"public_btn_share", "public_btn_next"})
        EXPECT_NE(ui::Helper::seekWidgetByName(layout, button), nullptr) << button;
    EXPECT_EQ(effectsPlayed(kNextSound), 0u);
    // No leaving by itself, as the intro does.
    h.advance(6);
    EXPECT_EQ(findNode<AnimaLayer>(h.runningScene()), beach);
}

// Back builds the decoration with the stored cup; a drinking loop still playing stops with the
// screen.
TEST_F(DrinkingScreen, BackRebuildsTheDecorationAndTheLoopStopsWithTheScreen) {
    open();
    h.tap(real(200, 420));
    h.touchDown(0, strawPoint());
    h.step();
    EXPECT_EQ(drinkingLoops().second, 1u);
    h.tap(centreOf(layoutButton("public_btn_back")));
    EXPECT_EQ(effectsPlayed(kNextSound), 1u);
    for (int i = 0; i < 120 && !findNode<DecorationLayer1>(h.runningScene()); ++i) h.step();
    h.step(2);
    EXPECT_NE(dynamic_cast<MyGameScene*>(h.runningScene()), nullptr);
    EXPECT_NE(findNode<DecorationLayer1>(h.runningScene()), nullptr);
    EXPECT_EQ(decorationPageData::eats.size(), 3u);
    EXPECT_EQ(drinkingLoops().second, 0u);
}

}  // namespace
