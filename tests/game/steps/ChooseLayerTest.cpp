/*
 * Runs the flavour choice with taps and simulated time and checks what a player would see and
 * hear. Entering the screen builds the list, which slides in with input off. After that a tap
 * plays a sound, centres the item, pulses it and sets the shared Flavor, and the next button leads
 * on to the cutting screen. The tests follow this by reading the list container's position, item
 * scales, the audio trace and Flavor between time steps. Flavor, GameControl, FileUtils and the
 * audio engine are singletons, so set-up and teardown put them into a known state around each
 * fixture test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/Director.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/MyGameScene.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"
#include "steps/ChooseLayer.h"
#include "steps/CutStepLayer.h"
#include "steps/Flavor.h"
#include "support/Harness.h"
#include "ui/Helper.h"
#include "widgets/EventSprite.h"
#include "widgets/MyScollView.h"

using namespace engine;
using namespaceVb::VbVisibleRect;

namespace {

// Six items 240 wide after a margin of 30: their centres in the list's container.
float itemX(int index) { return 30 + 120 + 240 * index; }

// The flavour choice through the scene controller in its MyGameScene, on a 768 × 1024 frame: the
// visible screen is 720 wide, so design points lie 40 points right of screen points.
class FlavourChoice : public ::testing::Test {
protected:
    // The 1024 high frame shows 960 design points, so its 768 width shows 768 × 960 / 1024 = 720
    // of them.
    static constexpr float kVisibleWidth = 720;

    // The harness member is already constructed when this body runs, so its view can supply the
    // frame size.
    FlavourChoice() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        VbVisibleRect::setupVisibleRect(h.view()->getFrameSize(), Size(640, 960));
        // Starts the audio trace afresh, so that the exact counts from `played` cover this test
        // alone.
        AudioEngine::destroyInstance();
        *SingleTon<SoundPlayer>::getInstance() = SoundPlayer();
        GameControl::getInstance()->reset();
    }
    // This body runs before the harness member is destroyed. Flavor outlives the test and building
    // the screen sets it to -1, so a real flavour is put back for whatever runs next.
    ~FlavourChoice() override {
        GameControl::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
        VbVisibleRect::setupVisibleRect({640, 960}, {640, 960});
        Flavor::getInstance()->setFlavor(2);
    }

    // Comes on stage the way a change without a fade brings it; returns at its entrance end.
    void enter() {
        // The ASSERT macros need a function that returns void, so the screen and its scene are
        // handed over through the fixture's members.
        screen = ChooseLayer::create();
        ASSERT_NE(screen, nullptr);
        scene = MyGameScene::create(screen);
        GameControl::getInstance()->setNextScene(scene);
        GameControl::getInstance()->change(false, false);
        // The list exists only after this frame: `create` alone leaves `getFlavourList()` null.
        h.step();
        ASSERT_NE(list(), nullptr);
    }
    // Entered, with the list in and input on.
    void enterAndSettle() {
        enter();
        // The extra 0.1 s carries the clock past the end of the slide, when input comes back on.
        h.advance(ChooseLayer::kSlideInSeconds + 0.1);
    }

    // Null until the screen has entered, so `item`, `container` and `tapItem` need `enter` first.
    MyScollView* list() const { return screen->getFlavourList(); }
    EventSprite* item(int index) const { return list()->getItems().at(index); }
    Node* container() const { return list()->getContainer(); }
    ui::Widget* widget(const char* name) const {
        return ui::Helper::seekWidgetByName(dynamic_cast<ui::Widget*>(screen->getChildByName("root")), name);
    }
    // Item positions are relative to the scrolling container, so the point is converted at the
    // moment of the tap. With the container at 0 the centres of items 0 to 2 lie at 150, 390 and
    // 630, inside the 720 wide view; item 3 at 870 would be outside it.
    void tapItem(int index) { h.tap(item(index)->getParent()->convertToWorldSpace(item(index)->getPosition())); }
    static bool inputOn() { return Director::getInstance()->getEventDispatcher()->isEnabled(); }
    static int flavour() { return Flavor::getInstance()->getFlavor(); }
    size_t played(AudioRecord::Kind kind, const std::string& path) const {
        size_t n = 0;
        for (const AudioRecord& r : AudioEngine::getInstance()->getTrace()) n += r.kind == kind && r.path == path;
        return n;
    }

    test::Harness h{Size(768, 1024), Size(640, 960)};
    ChooseLayer* screen = nullptr;
    MyGameScene* scene = nullptr;
};

TEST_F(FlavourChoice, BuildingTheScreenForgetsTheFlavourAndHidesNextAndTheTips) {
    // A value other than -1 is needed here, or the check below could pass without the screen
    // resetting anything.
    Flavor::getInstance()->setFlavor(4);  // the last drink's
    screen = ChooseLayer::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(flavour(), -1);
    EXPECT_EQ(screen->getFlavourList(), nullptr);

    Sprite* background = nullptr;
    for (Node* child : screen->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->getLocalZOrder() == 0) background = sprite;
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->getDescriptionPicture().find(ChooseLayer::kBackground), std::string::npos);
    EXPECT_FLOAT_EQ(background->getContentSize().height * background->getScaleY(), 1136);
    EXPECT_EQ(background->getPosition(), VbVisibleRect::getCenterOfScene());

    ASSERT_NE(widget("public_btn_next"), nullptr);
    EXPECT_EQ(screen->getChildByName("root")->getLocalZOrder(), 1);
    EXPECT_FALSE(widget("public_btn_next")->isVisible());
    EXPECT_FALSE(widget("choose_tips")->isVisible());
    EXPECT_TRUE(widget("public_btn_home")->isVisible());
}

TEST_F(FlavourChoice, WithoutItsBackgroundTheScreenIsNotBuilt) {
    // The fixture's destructor destroys FileUtils, so this path does not carry over to the next
    // test.
    FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/no-such-folder"});
    EXPECT_EQ(ChooseLayer::create(), nullptr);
}

TEST_F(FlavourChoice, TheSixFlavoursSlideInWithInputOffThenTheTipsComeInFromTheRight) {
    enter();
    EXPECT_EQ(played(AudioRecord::Kind::PlayMusic, ChooseLayer::kMusic), 1u);
    EXPECT_FALSE(inputOn());

    EXPECT_EQ(list()->getLocalZOrder(), 2);
    EXPECT_EQ(list()->getParent(), screen);
    EXPECT_EQ(list()->getPosition(), VbVisibleRect::getRealPoint(320, 520));
    EXPECT_NEAR(list()->getViewSize().width, kVisibleWidth, 0.01);
    EXPECT_FLOAT_EQ(list()->getViewSize().height, 700);
    EXPECT_EQ(list()->getDirection(), ScrollView::Direction::HORIZONTAL);
    const std::vector<std::string> pictures = Flavor::getInstance()->getChoosePath();
    ASSERT_EQ(list()->getItems().size(), pictures.size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(item(i)->getDescriptionPicture().find(pictures[i]), std::string::npos) << i;
        EXPECT_EQ(item(i)->getPosition(), Vec2(itemX(i), 350)) << i;
    }
    const float width = list()->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 30 + 6 * 240);
    // The row is 30 + 6 × 240 = 1470 wide and starts at -1470, wholly left of the view; it moves
    // right until the container rests at 0.
    EXPECT_FLOAT_EQ(container()->getPositionX(), -width);

    // A tap while the list comes in reaches nothing.
    h.advance(1.0);
    EXPECT_LT(container()->getPositionX(), 0);
    tapItem(0);
    h.advance(0.9);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(widget("choose_tips")->isVisible());
    EXPECT_EQ(played(AudioRecord::Kind::PlayEffect, ChooseLayer::kSelectSound), 0u);

    // Input is still off 1.9 s after entering and on at 2.05 s, so the switch is pinned to the end
    // of the slide.
    h.advance(0.15);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(container()->getPosition(), Vec2::ZERO());
    ui::Widget* tips = widget("choose_tips");
    EXPECT_TRUE(tips->isVisible());
    EXPECT_GT(tips->getPositionX(), 340);
    h.advance(ChooseLayer::kTipsSeconds);
    EXPECT_EQ(tips->getPosition(), Vec2(340, 905));
    EXPECT_EQ(flavour(), -1);
}

TEST_F(FlavourChoice, AFirstPickIsSetAndShowsNextOnlyWhenTheCentringMoveEnds) {
    enterAndSettle();
    tapItem(2);
    EXPECT_EQ(played(AudioRecord::Kind::PlayEffect, ChooseLayer::kSelectSound), 1u);
    h.advance(0.25);
    EXPECT_EQ(flavour(), -1);
    EXPECT_FALSE(widget("public_btn_next")->isVisible());

    // The move ends between 0.25 s and 0.35 s after the tap. The container then stands at 360 -
    // 630 = -270, which puts item 2 in the middle of the view.
    h.advance(0.1);
    EXPECT_EQ(flavour(), 2);
    EXPECT_TRUE(widget("public_btn_next")->isVisible());
    EXPECT_NEAR(container()->getPositionX(), kVisibleWidth / 2 - itemX(2), 0.01);
    h.advance(0.6);
    EXPECT_GT(item(2)->getScale(), 1.05f);
    h.advance(0.8);
    EXPECT_FLOAT_EQ(item(2)->getScale(), 1);
}

TEST_F(FlavourChoice, ASecondTapDuringTheFirstCentringMoveIsThePickThatCounts) {
    enterAndSettle();
    tapItem(1);
    h.advance(0.1);
    tapItem(2);
    // It is now 0.35 s since the first tap, long enough for a lone pick to be set. The flavour is
    // still -1, so the second tap has replaced the first move and its pick.
    h.advance(0.25);
    EXPECT_EQ(flavour(), -1);
    EXPECT_FALSE(widget("public_btn_next")->isVisible());
    h.advance(0.1);
    EXPECT_EQ(flavour(), 2);
    EXPECT_NEAR(container()->getPositionX(), kVisibleWidth / 2 - itemX(2), 0.01);
    h.advance(0.3);
    EXPECT_FLOAT_EQ(item(1)->getScale(), 1);
    EXPECT_GT(item(2)->getScale(), 1);
}

// The first flavour's centring leaves the row past its left edge; later taps are set at once and
// still centre and pulse, the centred flavour again too.
TEST_F(FlavourChoice, LaterPicksAreSetAtOnceAndStillCentreAndPulse) {
    enterAndSettle();
    tapItem(0);
    h.advance(0.35);
    ASSERT_EQ(flavour(), 0);
    EXPECT_NEAR(container()->getPositionX(), kVisibleWidth / 2 - itemX(0), 0.01);

    // The first round changes from flavour 0 to 1 while item 0 is pulsing; the second taps flavour
    // 1 when it is already chosen and centred.
    for (int again = 0; again < 2; ++again) {
        h.advance(0.3);  // mid-pulse of the last pick
        tapItem(1);
        EXPECT_EQ(flavour(), 1) << again;
        // Item 0 must be back at full size straight after the tap, though its pulse was cut short.
        EXPECT_FLOAT_EQ(item(0)->getScale(), 1) << again;
        h.advance(0.35);
        EXPECT_NEAR(container()->getPositionX(), kVisibleWidth / 2 - itemX(1), 0.01) << again;
        h.advance(0.3);
        EXPECT_GT(item(1)->getScale(), 1) << again;
    }
    EXPECT_TRUE(widget("public_btn_next")->isVisible());
    // One sound for flavour 0 and one for each of the two taps on flavour 1.
    EXPECT_EQ(played(AudioRecord::Kind::PlayEffect, ChooseLayer::kSelectSound), 3u);
}

TEST_F(FlavourChoice, NextFadesToTheFruitCuttingScreenWithTheChosenFlavour) {
    enterAndSettle();
    tapItem(1);
    h.advance(0.35);
    ui::Widget* next = widget("public_btn_next");
    ASSERT_TRUE(next->isVisible());
    h.tap(next->getParent()->convertToWorldSpace(next->getPosition()));
    h.step();
    EXPECT_EQ(played(AudioRecord::Kind::PlayEffect, "sound/new/next.mp3"), 1u);
    h.advance(0.6);
    auto* running = dynamic_cast<BaseScene*>(h.runningScene());
    ASSERT_NE(running, nullptr);
    bool cutting = false;
    // The layer is looked for among the scene's direct children only.
    for (Node* child : running->getChildren()) cutting = cutting || dynamic_cast<CutStepLayer*>(child) != nullptr;
    EXPECT_TRUE(cutting);
    EXPECT_EQ(flavour(), 1);
}

TEST(ChooseAdapterItems, ALowerPictureIsAnchoredAboveItsCentre) {
    test::Harness h;
    FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
    const struct {
        const char* picture;
        float height;
        float anchorY;  // 0.5 + 0.5 × (607 − height) / 607
    } cases[] = {
        {"image_ld/choose/choose_mint.png", 607, 0.5f},
        {"guiRes/studio_ui/public/btn_next.png", 100, 0.9176277f},
    };
    // The full 607 height gives no shift. At 100 the anchor is 0.5 + 0.5 × 507 / 607 = 0.9176, so
    // the picture's centre hangs about 42 points below the item's position.
    for (const auto& c : cases) {
        ChooseAdapter* adapter = ChooseAdapter::create({c.picture});
        EventSprite* item = adapter->getItem(0);
        ASSERT_NE(item, nullptr) << c.picture;
        EXPECT_FLOAT_EQ(item->getContentSize().height, c.height) << c.picture;
        EXPECT_FLOAT_EQ(item->getAnchorPoint().x, 0.5f) << c.picture;
        EXPECT_NEAR(item->getAnchorPoint().y, c.anchorY, 1e-6) << c.picture;
    }
    // There is no fixture here, so the test clears the shared textures and FileUtils itself.
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::destroyInstance();
}

}  // namespace
