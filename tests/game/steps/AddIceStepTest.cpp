#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/BaseScene.h"
#include "frame/EventLayer.h"
#include "frame/GameControl.h"
#include "frame/Jd_Model.h"
#include "frame/MyGameScene.h"
#include "frame/PageData.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "steps/AddIceStep.h"
#include "steps/DecorationLayer1.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationReader.h"
#include "steps/Flavor.h"
#include "support/GameFixture.h"
#include "ui/Helper.h"
#include "widgets/MyScollView.h"
#include "widgets/ShadeSprite.h"
#include "widgets/TranslatnMoveSprite.h"

using namespace engine;
using namespaceVb::VbVisibleRect;

namespace {

using gametest::kToolButtonAt;
using gametest::kNormalToolAt;
using gametest::kSpecialToolAt;

constexpr const char* kSelectSound = "sound/new/select(1).mp3";
constexpr const char* kSuccessSound = "sound/success_stars.mp3";

// The cream topping through the scene controller in its MyGameScene, on the tall 640 × 1136
// frame, where design points lie 88 points lower than screen points.
class CreamScreen : public gametest::MakingFixture {
protected:
    CreamScreen() {
        PageData::clear();
        Flavor::getInstance()->setFlavor(2);
    }
    // The screen stores its bag as it leaves the stage, so it leaves before the store is emptied.
    ~CreamScreen() override {
        h.run(Scene::create());
        PageData::clear();
    }

    static Vec2 real(const Vec2& design) { return VbVisibleRect::getRealPoint(design); }
    // Where the bag pours: design x 183 to 462, y 343 to 443, on this frame.
    const Rect pourArea{real({183, 343}), Size(279, 100)};
    static Vec2 centreOf(const Rect& rect) {
        return rect.origin + Vec2(rect.size.width / 2, rect.size.height / 2);
    }
    static Vec2 worldCentre(Node* node) {
        const Size& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    // A new screen on stage with its entrance ended.
    AddIceStep* open() {
        screen = AddIceStep::create();
        EXPECT_NE(screen, nullptr);
        GameControl::getInstance()->setNextScene(MyGameScene::create(screen));
        GameControl::getInstance()->change(false, false);
        h.step();
        return screen;
    }
    // Leaves the screen for an empty scene; the bag is stored as it leaves.
    void leave() {
        GameControl::getInstance()->setNextScene(BaseScene::create(nullptr));
        GameControl::getInstance()->change(false, false);
        h.step(2);  // the controller takes changes again from the second frame on
        screen = nullptr;
    }

    ui::Widget* widget(const char* name) const {
        auto* root = dynamic_cast<ui::Widget*>(screen->getChildByName("root"));
        return root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
    }
    bool nextShown() const { return widget("public_btn_next")->isVisible(); }
    size_t bagsOnStage() const {
        size_t n = 0;
        for (Node* child : screen->getChildren()) n += dynamic_cast<TranslatnMoveSprite*>(child) != nullptr;
        return n;
    }
    size_t loopsStarted() const {
        size_t n = 0;
        for (const AudioRecord& r : AudioEngine::getInstance()->getTrace())
            n += r.kind == AudioRecord::Kind::PlayEffect && r.loop && r.path == AddIceStep::kPourSound;
        return n;
    }
    bool loopPlaying() const {
        for (const AudioRecord& r : AudioEngine::getInstance()->getTrace())
            if (r.kind == AudioRecord::Kind::PlayEffect && r.loop && AudioEngine::getInstance()->isEffectPlaying(r.id))
                return true;
        return false;
    }
    int creamOpacity() const { return screen->getCreamSprite()->getOpacity(); }

    // Past the entrance: the main character is in, the chooser open, the list home.
    void settle() { h.advance(1.1); }
    // A bag kind from the open chooser; the chooser is closed when this returns.
    void chooseBag(Vec2 button) {
        h.tap(button);
        h.advance(0.6);
    }
    // A cream icon of the list, tapped; a bag that comes with it is there when this returns.
    void pickCream(int index) {
        const bool bagComes = screen->getBag() == nullptr;
        h.tap(worldCentre(screen->getCreamList()->getItems().at(size_t(index))));
        h.advance(bagComes ? 1.1 : 0.1);
    }
    // From the bag's tip to its anchor, which lies under the finger while it is dragged.
    Vec2 tipToAnchor() const {
        TranslatnMoveSprite* bag = screen->getBag();
        return bag->getParent()->convertToWorldSpace(bag->getPosition()) - bag->getTargetPoint();
    }
    // Finger 0 takes the bag and puts its tip at the point, and keeps holding it.
    void holdTipAt(Vec2 tip) {
        TranslatnMoveSprite* bag = screen->getBag();
        h.touchDown(0, bag->getParent()->convertToWorldSpace(bag->getPosition()));
        moveTipTo(tip);
    }
    void moveTipTo(Vec2 tip) {
        h.touchMove(0, tip + tipToAnchor());
        h.step();
    }
    // The seconds a pour at the kind's full time needs from the cream's current opacity.
    float remainingSeconds(float fullSeconds) const { return (255 - creamOpacity()) / 195.0f * fullSeconds; }

    AddIceStep* screen = nullptr;
};

// The first entrance: desk, full cup and cream list are built, Next shows (the topping can be
// skipped), the main character runs in, the list slides home, the caption passes and the
// chooser opens; while it is open no cream can be picked.
TEST_F(CreamScreen, TheFirstEntranceBuildsTheCupAndTheListAndOpensTheChooser) {
    open();
    EXPECT_EQ(widget("public_btn_next")->getParent()->getLocalZOrder(), 20);
    EXPECT_FALSE(widget("desk_2")->isVisible());
    EXPECT_FALSE(widget("make_txt1")->isVisible());
    EXPECT_TRUE(nextShown());
    EXPECT_TRUE(screen->getModel(0)->isVisible());

    Sprite* desk = nullptr;
    for (Node* child : screen->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getDescriptionPicture() == "guiRes/studio_ui/public/desk_2.png") desk = sprite;
    }
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->getLocalZOrder(), 3);
    expectAt(desk, real({322.5f, 180.5f}), "desk");

    Sprite* cup = screen->getCup();
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->getLocalZOrder(), 4);
    expectAt(cup, real({321.5f, 168.5f}), "cup");
    const Vec2 cupCentre(cup->getContentSize().width / 2, cup->getContentSize().height / 2);
    ASSERT_EQ(cup->getChildrenCount(), 2u);
    Sprite* front = nullptr;
    ShadeSprite* drink = nullptr;
    for (Node* child : cup->getChildren()) {
        if (auto* level = dynamic_cast<ShadeSprite*>(child)) drink = level;
        if (auto* sprite = dynamic_cast<Sprite*>(child)) front = sprite;
    }
    ASSERT_NE(front, nullptr);
    ASSERT_NE(drink, nullptr);
    EXPECT_EQ(front->getDescriptionPicture(), "image_ld/cup1.png");
    EXPECT_EQ(front->getLocalZOrder(), 2);
    EXPECT_EQ(drink->getLocalZOrder(), 1);
    EXPECT_EQ(drink->getActionType(), kShadeActionDown);
    EXPECT_EQ(drink->getSrcSprite()->getDescriptionPicture(), Flavor::getInstance()->getInsmallCup());
    expectAt(front, cupCentre, "cup front");
    expectAt(drink, cupCentre, "drink");

    MyScollView* list = screen->getCreamList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SingleTon<DecorCategory>::getInstance()->getCurrentCateGory(), 8);
    EXPECT_EQ(list->getItems().size(), DecorationReader::getInstance()->getIconPath("cream").size());
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_FLOAT_EQ(list->getSpace(), 10);
    EXPECT_EQ(list->getViewSize(), Size(600, 154));
    expectAt(list, VbVisibleRect::getRealPoint(320, 200, false, true), "list");
    EXPECT_NEAR(list->getContainer()->getPositionX(), -list->getContentSize().width / 5, 1);

    ui::Widget* caption = widget("make_txt4");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_GT(caption->getPositionX(), 640);
    ASSERT_NE(screen->getToolPopup(), nullptr);
    EXPECT_TRUE(screen->getToolPopup()->isVisible());

    settle();
    EXPECT_NEAR(list->getContainer()->getPositionX(), 0, 0.01);
    EXPECT_NEAR(caption->getPositionX(), real({320, 885}).x, 0.5);
    h.advance(1.7);
    EXPECT_LE(caption->getPositionX() + caption->getContentSize().width / 2, 0.5f);  // gone to the left

    h.tap(worldCentre(list->getItems().at(0)));
    h.advance(0.2);
    EXPECT_EQ(screen->getCreamSprite(), nullptr);
    EXPECT_EQ(bagsOnStage(), 0u);
    EXPECT_EQ(screen->getBag(), nullptr);
}

// The chooser's answer alone brings no bag; the first cream brings a bag of the kind chosen
// (normal when none was), faint cream on the cup and the pour rect on the bag.
struct FirstPick {
    const char* what;
    bool useChooser;
    Vec2 button;
    int kind;
    const char* picture;
};
class CreamFirstPick : public CreamScreen, public ::testing::WithParamInterface<FirstPick> {};

TEST_P(CreamFirstPick, BringsTheChosenBagAndTheFaintCream) {
    const FirstPick& c = GetParam();
    open();
    if (c.useChooser) {
        settle();
        chooseBag(c.button);
        EXPECT_FALSE(screen->getToolPopup()->isVisible());
        EXPECT_EQ(screen->getBagKind(), c.kind);
        EXPECT_EQ(bagsOnStage(), 0u);
        EXPECT_TRUE(nextShown());
        const size_t selects = effectsPlayed(kSelectSound);
        h.tap(worldCentre(screen->getCreamList()->getItems().at(1)));
        EXPECT_EQ(effectsPlayed(kSelectSound), selects + 1);
    } else {
        screen->touchItemEnd(nullptr, 1, nullptr);
    }
    EXPECT_FALSE(nextShown());
    TranslatnMoveSprite* bag = screen->getBag();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getDescriptionPicture(), c.picture);
    EXPECT_EQ(bag->getTag(), c.kind);
    EXPECT_FLOAT_EQ(bag->getScale(), 0.7f);
    EXPECT_EQ(bag->getTargetAnPoint(), Vec2(0.1f, 0.1f));
    EXPECT_EQ(bag->getLocalZOrder(), 7);
    EXPECT_TRUE(bag->isSwallowTouches());
    EXPECT_FALSE(bag->isBrintToTop());
    EXPECT_EQ(bag->getRect().origin, pourArea.origin);
    EXPECT_EQ(bag->getRect().size, pourArea.size);
    EXPECT_FALSE(inputOn());
    h.step();
    EXPECT_LT(bag->getPositionX(), 0);  // from the left
    h.advance(1.0);
    EXPECT_TRUE(inputOn());
    expectAt(bag, real({371.5f, 700}), "bag");

    Sprite* cream = screen->getCreamSprite();
    ASSERT_NE(cream, nullptr);
    EXPECT_EQ(cream->getParent(), screen->getCup());
    EXPECT_EQ(cream->getLocalZOrder(), 1);
    EXPECT_EQ(cream->getDescriptionPicture(), DecorationReader::getInstance()->getDecPath("cream", 1));
    EXPECT_EQ(cream->getOpacity(), 60);
    expectAt(cream, {screen->getCup()->getContentSize().width / 2, 500}, "cream");
    EXPECT_EQ(addIcePageData::getIceIndex(), -1);  // nothing poured yet
    EXPECT_EQ(loopsStarted(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreamFirstPick,
                         ::testing::Values(
                             FirstPick{"normal", true, kNormalToolAt, 0, AddIceStep::kNormalBagPicture},
                             FirstPick{"special", true, kSpecialToolAt, 1, AddIceStep::kSpecialBagPicture},
                             FirstPick{"none", false, {}, 0, AddIceStep::kNormalBagPicture}),
                         [](const auto& info) { return std::string(info.param.what); });

// Held over the cup from start to end, the normal bag takes 3.5 s and the special one 1.5 s,
// then sparkles; the end stops the loop, runs the celebration and leaves the bag inert.
struct FullPour {
    const char* what;
    Vec2 button;
    float seconds;
    bool sparkles;
};
class CreamFullPour : public CreamScreen, public ::testing::WithParamInterface<FullPour> {};

TEST_P(CreamFullPour, TakesTheKindsTimeAndEndsTheStep) {
    const FullPour& kind = GetParam();
    open();
    settle();
    chooseBag(kind.button);
    pickCream(2);
    holdTipAt(centreOf(pourArea));
    EXPECT_TRUE(screen->getIsPouring());
    EXPECT_TRUE(loopPlaying());
    EXPECT_EQ(addIcePageData::getIceIndex(), 2);

    h.advance(kind.seconds - 0.1);
    EXPECT_LT(creamOpacity(), 255);
    EXPECT_FALSE(nextShown());
    EXPECT_FALSE(screen->getModel(1)->isVisible());
    h.advance(0.1);
    EXPECT_EQ(creamOpacity(), 255);
    EXPECT_FALSE(loopPlaying());
    EXPECT_EQ(screen->getPourSoundId(), -1);
    EXPECT_TRUE(nextShown());
    EXPECT_TRUE(screen->getModel(1)->isVisible());
    EXPECT_TRUE(screen->getModel(2)->isVisible());
    EXPECT_EQ(screen->getBag()->getRect().size, Size());
    EXPECT_EQ(effectsPlayed(AddIceStep::kSparkleSound), kind.sparkles ? 1u : 0u);
    size_t particles = 0;
    for (Node* child : screen->getCreamSprite()->getChildren())
        particles += dynamic_cast<ParticleSystem*>(child) != nullptr;
    EXPECT_EQ(particles, kind.sparkles ? 1u : 0u);
    EXPECT_EQ(effectsPlayed(kSuccessSound), 0u);
    h.advance(0.25);
    EXPECT_EQ(effectsPlayed(kSuccessSound), 1u);

    // Done: dragging the bag over the cup pours no more.
    moveTipTo(centreOf(pourArea) + Vec2(20, 0));
    h.touchUp(0, centreOf(pourArea) + Vec2(20, 0) + tipToAnchor());
    h.advance(0.5);
    EXPECT_EQ(loopsStarted(), 1u);
    EXPECT_FALSE(screen->getIsPouring());
    EXPECT_EQ(creamOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreamFullPour,
                         ::testing::Values(FullPour{"normal", kNormalToolAt, 3.5f, false},
                                           FullPour{"special", kSpecialToolAt, 1.5f, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Taking the tip out of the rect pauses the fade and the loop where they are; back inside the
// pour resumes and takes only the share of the full time that is left.
TEST_F(CreamScreen, LeavingTheRectPausesThePourAndBackInsideItResumes) {
    open();
    settle();
    chooseBag(kNormalToolAt);
    pickCream(0);
    const Vec2 inside = centreOf(pourArea);
    holdTipAt(inside);
    h.advance(1.7);
    moveTipTo(inside + Vec2(0, 120));
    const int reached = creamOpacity();
    EXPECT_NEAR(reached, 157, 4);
    EXPECT_FALSE(screen->getIsPouring());
    EXPECT_FALSE(loopPlaying());
    h.advance(0.5);
    EXPECT_EQ(creamOpacity(), reached);

    moveTipTo(inside);
    EXPECT_TRUE(loopPlaying());
    EXPECT_EQ(loopsStarted(), 2u);
    const float left = (255 - reached) / 195.0f * AddIceStep::kNormalPourSeconds;
    h.advance(left - 0.1);
    EXPECT_LT(creamOpacity(), 255);
    h.advance(0.12);
    EXPECT_EQ(creamOpacity(), 255);
    EXPECT_TRUE(nextShown());
}

// Lifting the finger pauses the pour; another bag kind chosen then comes in pourable, and the
// rest of the cream pours at the new kind's rate.
TEST_F(CreamScreen, ANewBagHalfwayTakesOverThePourAtItsOwnRate) {
    open();
    settle();
    chooseBag(kNormalToolAt);
    pickCream(0);
    const Vec2 inside = centreOf(pourArea);
    holdTipAt(inside);
    h.advance(1.7);
    h.touchUp(0, inside + tipToAnchor());
    h.step();
    EXPECT_FALSE(screen->getIsPouring());
    EXPECT_FALSE(loopPlaying());
    const int held = creamOpacity();
    TranslatnMoveSprite* normal = screen->getBag();

    h.tap(kToolButtonAt);
    h.advance(0.6);
    EXPECT_EQ(creamOpacity(), held);
    chooseBag(kSpecialToolAt);
    TranslatnMoveSprite* special = screen->getBag();
    ASSERT_NE(special, normal);
    EXPECT_EQ(special->getTag(), 1);
    EXPECT_EQ(special->getRect().size, pourArea.size);
    h.advance(1.0);
    EXPECT_EQ(bagsOnStage(), 1u);  // the normal bag slid out and is gone

    holdTipAt(inside);
    const float left = remainingSeconds(AddIceStep::kSpecialPourSeconds);
    h.advance(left - 0.1);
    EXPECT_LT(creamOpacity(), 255);
    h.advance(0.12);
    EXPECT_EQ(creamOpacity(), 255);
    EXPECT_EQ(effectsPlayed(AddIceStep::kSparkleSound), 1u);
}

// A pour whose touch is cancelled pours on with its loop; another cream picked then stops that
// pour and its loop, and a loop that still plays when the screen leaves stops with it.
TEST_F(CreamScreen, EveryPourLoopStopsWithItsCreamAndWithTheScreen) {
    open();
    settle();
    chooseBag(kNormalToolAt);
    pickCream(0);
    const Vec2 inside = centreOf(pourArea);
    holdTipAt(inside);
    h.advance(0.5);
    ASSERT_TRUE(loopPlaying());
    h.touchCancel(0);
    h.advance(0.3);  // the bag flies back to where it came in

    pickCream(1);
    EXPECT_FALSE(loopPlaying());
    EXPECT_FALSE(screen->getIsPouring());
    holdTipAt(inside);
    h.advance(0.5);
    EXPECT_EQ(loopsStarted(), 2u);
    EXPECT_TRUE(loopPlaying());

    leave();  // with the finger still on the bag
    EXPECT_FALSE(loopPlaying());
    h.touchUp(0, inside);
}

// A second cream replaces the first one (whose picture leaves the texture cache) and starts
// faint with Next hidden; the same cream tapped again starts over; the store follows the last
// pour.
TEST_F(CreamScreen, AnotherCreamStartsAgainAndTheStoreFollowsTheLastPour) {
    open();
    settle();
    chooseBag(kSpecialToolAt);
    pickCream(0);
    const Vec2 inside = centreOf(pourArea);
    holdTipAt(inside);
    h.advance(1.6);
    h.touchUp(0, inside + tipToAnchor());
    ASSERT_TRUE(nextShown());
    Sprite* first = screen->getCreamSprite();
    const std::string firstPath = first->getDescriptionPicture();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        pickCream(3);
        EXPECT_FALSE(nextShown());
        EXPECT_EQ(screen->getCup()->getChildrenCount(), 3u);  // drink, front, one cream
        EXPECT_EQ(creamOpacity(), 60);
        EXPECT_EQ(screen->getCreamIndex(), 3);
        EXPECT_EQ(screen->getBag()->getRect().size, pourArea.size);
        holdTipAt(inside);
        h.advance(0.3);
        h.touchUp(0, inside + tipToAnchor());
        h.step();
        EXPECT_GT(creamOpacity(), 60);
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(firstPath), nullptr);
    EXPECT_EQ(addIcePageData::getIceIndex(), 3);
}

// Next skips the topping: no cream is stored, the cup decoration starts afresh, and it comes
// in a plain scene.
TEST_F(CreamScreen, NextBeforeAnyPourStoresNoCreamAndGoesToTheCupDecoration) {
    decorationPageData::saveStraw(3);
    open();
    settle();
    chooseBag(kSpecialToolAt);
    h.tap(worldCentre(widget("public_btn_next")));
    EXPECT_EQ(decorationPageData::getStraw(), 0);
    EXPECT_EQ(addIcePageData::getIceIndex(), -1);
    EXPECT_EQ(effectsPlayed("sound/new/next.mp3"), 1u);
    BaseScene* next = GameControl::getInstance()->getCurentScene();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dynamic_cast<MyGameScene*>(next), nullptr);
    ASSERT_EQ(next->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<DecorationLayer1*>(next->getChildren()[0]), nullptr);
}

// Leaving the screen stores the bag; the screen built again shows the bag where it was and the
// cream done (sparkling for the special bag), with the celebration and without the chooser.
TEST_F(CreamScreen, TheBagAndTheFinishedCreamComeBackWhenTheScreenIsBuiltAgain) {
    open();
    settle();
    chooseBag(kSpecialToolAt);
    pickCream(1);
    const Vec2 inside = centreOf(pourArea);
    holdTipAt(inside);
    h.advance(1.6);
    moveTipTo(inside + Vec2(-60, 200));
    h.touchUp(0, inside + Vec2(-60, 200) + tipToAnchor());
    const Vec2 bagAt = screen->getBag()->getPosition();
    leave();
    EXPECT_EQ(PageData::intData.at(addIcePageData::tool_key), 1);
    EXPECT_EQ(PageData::positionData.at(addIcePageData::tool_key), bagAt);

    AudioEngine::getInstance()->clearTrace();
    AddIceStep* again = AddIceStep::create();
    ASSERT_NE(again, nullptr);
    TranslatnMoveSprite* bag = again->getBag();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getTag(), 1);
    EXPECT_EQ(bag->getPosition(), bagAt);
    EXPECT_FLOAT_EQ(bag->getScale(), 0.7f);
    EXPECT_EQ(bag->getLocalZOrder(), 7);
    EXPECT_EQ(bag->getRect().size, Size());
    ASSERT_NE(again->getCreamSprite(), nullptr);
    EXPECT_EQ(again->getCreamSprite()->getDescriptionPicture(),
              DecorationReader::getInstance()->getDecPath("cream", 1));
    EXPECT_EQ(again->getCreamSprite()->getOpacity(), 255);
    EXPECT_EQ(effectsPlayed(AddIceStep::kSparkleSound), 1u);
    EXPECT_TRUE(again->getModel(1)->isVisible());

    GameControl::getInstance()->setNextScene(MyGameScene::create(again));
    GameControl::getInstance()->change(false, false);
    h.step();
    screen = again;
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(again->getToolPopup(), nullptr);
    EXPECT_TRUE(widget("make_txt4")->isVisible());
    settle();
    EXPECT_NEAR(again->getCreamList()->getContainer()->getPositionX(), 0, 0.01);
    EXPECT_EQ(effectsPlayed(kSuccessSound), 1u);
    EXPECT_EQ(bagsOnStage(), 1u);
}

// A cream without a picture leaves nothing to pour and Next shown, so the topping can still be
// skipped; a stored one (with no stored bag) is rebuilt without harm.
TEST_F(CreamScreen, ACreamWithoutAPictureLeavesNothingToPourAndNextShown) {
    addIcePageData::saveIceIndex(99);
    open();
    EXPECT_EQ(screen->getCreamSprite(), nullptr);
    ASSERT_NE(screen->getBag(), nullptr);
    EXPECT_EQ(screen->getBag()->getTag(), 0);
    EXPECT_TRUE(nextShown());

    screen->touchItemEnd(nullptr, 0, nullptr);
    EXPECT_FALSE(nextShown());
    screen->touchItemEnd(nullptr, 99, nullptr);
    EXPECT_EQ(screen->getCreamSprite(), nullptr);
    EXPECT_EQ(screen->getCup()->getChildrenCount(), 2u);  // the first cream is gone
    EXPECT_TRUE(nextShown());
}

}  // namespace
