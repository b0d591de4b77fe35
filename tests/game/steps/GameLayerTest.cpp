/*
 * Drives the shared making screen through two small subclasses, one with a tool chooser and one
 * without. Creating a screen builds its pictures, hidden characters and buttons; putting it on
 * stage starts the main character's run-in and, where tools exist, opens the chooser; endAllStep
 * starts the celebration. Two separate gates control touches and tools: the event dispatcher,
 * which is off during the run-in, and toolBusy, which is on while the chooser moves. The tests
 * advance time in steps chosen to fall between the ends of overlapping movements.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "base/Random.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "frame/AdsManager.h"
#include "frame/BaseScene.h"
#include "frame/EventLayer.h"
#include "frame/GameControl.h"
#include "frame/Jd_Model.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "steps/GameLayer.h"
#include "support/GameFixture.h"
#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "widgets/ScaleButton.h"

using namespace engine;

namespace {

using gametest::kToolButtonAt;
using gametest::kNormalToolAt;
using gametest::kSpecialToolAt;

// A making screen with tools, its layout loaded in the constructor as the cutting screen does.
// It records the chooser's taps and then closes the chooser as the base does.
class ToolScreen : public GameLayer {
public:
    ToolScreen() {
        // Loaded in the constructor so that the layout is there when set-up looks for Next and
        // hides it.
        layoutRoot = ui::LayoutReader::widgetFromJsonFile("guiRes/cut.json");
        if (layoutRoot) addChild(layoutRoot, 4);
    }
    void touchKnifeEnd(EventSprite* sprite, int tag, Touch* touch) override {
        // Recorded before the base handles the tap, so a tap that the base does not act on is
        // still seen. Tag 0 is the normal tool and tag 1 the special one.
        chosen.push_back(tag);
        GameLayer::touchKnifeEnd(sprite, tag, touch);
    }
    Sprite* background() const { return bgSprite; }
    ui::Widget* next() const { return ui::Helper::seekWidgetByName(layoutRoot, "public_btn_next"); }

    std::vector<int> chosen;
};

// A making screen without tools, as the drinking screen is, with a layout that has no Next.
class ToolFreeScreen : public GameLayer {
public:
    ToolFreeScreen() {
        // Set before set-up runs, which then makes no tool button. Nothing clears it later, so a
        // call to open the chooser has no effect.
        toolBusy = true;
        layoutRoot = ui::Layout::create();
        addChild(layoutRoot, 4);
    }
};

// A touchable probe that counts the touches that reach it.
class Probe : public EventSprite {
public:
    // The class does not raise this itself; the test's beganCallback does.
    int began = 0;
};

// The making screens on the tall frame, where pinned points differ from centred ones.
class MakingScreen : public gametest::MakingFixture {
protected:
    // On stage with its entrance ended.
    template <class Screen>
    Screen* enter() {
        Screen* screen = createInstance<Screen>();
        EXPECT_NE(screen, nullptr);
        // The run-in has just started and input is still off when this returns, so tests that need
        // it over advance 0.8 s themselves.
        h.run(BaseScene::create(screen));
        return screen;
    }

    // The number the last line starting with `prefix` ends with; -1 when there is none.
    int lastNumber(const std::string& prefix) {
        int number = -1;
        for (const std::string& line : h.log().texts())
            if (line.compare(0, prefix.size(), prefix) == 0) number = std::stoi(line.substr(prefix.size()));
        return number;
    }
};

constexpr Vec2 kCentre(320, 568);
// The first opening starts here at scale 0.2. Closing ends at the point below with scale 0, and
// later openings start from there.
constexpr Vec2 kChooserBuiltAt(580, 860);
constexpr Vec2 kChooserClosedAt(540, 860);
constexpr const char* kCloseSound = "sound/new/select(1).mp3";

TEST_F(MakingScreen, SetUpBuildsTheKitchenTheHiddenCharactersAndTheToolButtonAndHidesNext) {
    ToolScreen* screen = createInstance<ToolScreen>();
    ASSERT_NE(screen, nullptr);

    Sprite* background = screen->background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getDescriptionPicture(), "image_ld/game_background.jpg");
    // The picture is scaled to fill the full height of the frame, 1136.
    EXPECT_FLOAT_EQ(background->getContentSize().height * background->getScaleY(), 1136);
    expectAt(background, kCentre, "kitchen");

    // By index: the main character is larger, stands in front and takes touches on its body, while
    // the two friends do not.
    const struct {
        float scale;
        int z;
        bool bodyTouches;
    } characters[] = {{0.68f, 2, true}, {0.6f, 1, false}, {0.6f, 1, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Jd_Model* model = screen->getModel(i);
        ASSERT_NE(model, nullptr);
        // Indexes start at 0 and skeleton names at 1.
        EXPECT_EQ(model->getArmatureName(), "NewAnimation" + std::to_string(i + 1));
        EXPECT_EQ(model->getParent(), screen);
        EXPECT_FLOAT_EQ(model->getScale(), characters[i].scale);
        EXPECT_EQ(model->getLocalZOrder(), characters[i].z);
        EXPECT_EQ(model->isEnable(), characters[i].bodyTouches);
        EXPECT_FALSE(model->isVisible());
    }
    EXPECT_EQ(screen->getMainPoint(), kCentre + Vec2(0, 20));

    // Drawing order, back to front, by what each child shows.
    screen->sortAllChildren();
    std::vector<std::string> order;
    for (Node* child : screen->getChildren()) {
        if (auto* model = dynamic_cast<Jd_Model*>(child))
            order.push_back(model->getArmatureName());
        else if (auto* sprite = dynamic_cast<Sprite*>(child))
            order.push_back(sprite->getDescriptionPicture());
        else
            order.push_back(child->getClassName());
    }
    // The friends at order 1 come before two of the overlays and the main character at order 2
    // after them, so those overlays cover the friends but not the main character. The layout at 4
    // and the tool button at 20 follow.
    const std::vector<std::string> expected = {
        "image_ld/game_background.jpg", "image_ld/game_bkwindow.png", "image_ld/game_layer3.png",
        "NewAnimation2", "NewAnimation3", "image_ld/game_layer1.png", "image_ld/game_layer2.png",
        "NewAnimation1", "Layout", "UI/make/icon_bg_b.png"};
    EXPECT_EQ(order, expected);
    const Vec2 overlayAt[] = {{78, 612}, {576, 665.5f}, {154, 768.5f}};
    for (int i = 0; i < 3; ++i) {
        // Picks the overlays by their place in the sorted list: i 0 and 1 give places 5 and 6,
        // game_layer1 and game_layer2, and i 2 gives place 2, game_layer3.
        Node* overlay = screen->getChildren()[size_t(i == 2 ? 2 : 5 + i)];
        expectAt(overlay, overlayAt[i], "overlay");
    }

    ScaleButton* tool = screen->getToolButton();
    ASSERT_NE(tool, nullptr);
    expectAt(tool, kToolButtonAt, "tool button");
    EXPECT_EQ(tool->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(tool->getScale(), 0.45f);
    EXPECT_FLOAT_EQ(tool->getOrnScale(), 0.45f);
    EXPECT_FLOAT_EQ(tool->getTouchScale(), 0.5f);
    EXPECT_TRUE(tool->isSwallowTouches());
    ASSERT_EQ(tool->getChildrenCount(), 2u);
    auto* special = dynamic_cast<Sprite*>(tool->getChildren()[0]);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->getDescriptionPicture(), "UI/make/chief2.png");
    EXPECT_EQ(special->getNumberOfRunningActions(), 1u);  // the wiggle
    EXPECT_NE(dynamic_cast<ParticleSystem*>(tool->getChildren()[1]), nullptr);
    EXPECT_EQ(special->getPosition(), tool->getChildren()[1]->getPosition());

    ASSERT_NE(screen->next(), nullptr);
    EXPECT_FALSE(screen->next()->isVisible());
    // Set-up does not build the chooser; the entrance does.
    EXPECT_EQ(screen->getToolPopup(), nullptr);
}

// The first entrance: the main character runs in with input off while the chooser opens; the
// open chooser takes every touch its buttons do not; a choice closes it to the corner and the
// tool button reopens it from there.
TEST_F(MakingScreen, TheChooserOpensAtTheEntranceClosesOnAChoiceAndReopensFromTheCorner) {
    ToolScreen* screen = createInstance<ToolScreen>();
    Probe* below = createInstance<Probe>();
    // Without a rectangle the probe would have no area for a touch to hit.
    below->setTextureRect(Rect(0, 0, 100, 100));
    below->setPosition(320, 300);
    below->beganCallback = [below](EventSprite*, int, Touch*) { return ++below->began, true; };
    // Order 10 puts the probe above the layout at 4 and below the chooser at 20, so an open
    // chooser gets the touch first.
    screen->addChild(below, 10);
    h.run(BaseScene::create(screen));

    EXPECT_TRUE(AdsManager::getInstance()->isWantedVisible(kTypeBannerAds));
    Jd_Model* main = screen->getModel(0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_GT(main->getPositionX(), 640);  // outside the right edge
    EXPECT_FLOAT_EQ(main->getPositionY(), 588);
    EXPECT_FALSE(inputOn());

    EventLayer* chooser = screen->getToolPopup();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getParent(), screen);
    EXPECT_EQ(chooser->getLocalZOrder(), 20);
    EXPECT_EQ(chooser->getContentSize(), Size(640, 1136));
    EXPECT_FALSE(chooser->isIgnoreAnchorPointForPosition());
    expectAt(chooser, kChooserBuiltAt, "built");
    EXPECT_FLOAT_EQ(chooser->getScale(), 0.2f);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->getOpacity(), 0);
    EXPECT_FALSE(screen->getToolButton()->isVisible());
    // Busy from the start of the opening, so the chooser cannot be asked to move again before it
    // has arrived.
    EXPECT_TRUE(screen->isToolBusy());
    auto* normal = dynamic_cast<ScaleButton*>(chooser->getChildByTag(0));
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getDescriptionPicture(), "UI/make/chief1.png");
    EXPECT_EQ(chooser->getChildByTag(1), screen->getSpecialToolButton());
    EXPECT_EQ(screen->getSpecialToolButton()->getDescriptionPicture(), "UI/make/icon_bg_b.png");

    // Falls between two ends: the chooser has arrived and is no longer busy, while the main
    // character is still running. The further 0.2 s, 0.75 s in total, completes the run-in and
    // turns input on.
    h.advance(0.55);
    expectAt(chooser, kCentre, "open");
    EXPECT_FLOAT_EQ(chooser->getScale(), 1);
    EXPECT_EQ(chooser->getOpacity(), 125);
    EXPECT_FALSE(screen->isToolBusy());
    EXPECT_FALSE(inputOn());  // the run-in is still on its way
    h.advance(0.2);
    EXPECT_TRUE(inputOn());
    expectAt(main, screen->getMainPoint(), "main character");

    h.tap(Vec2(320, 300));  // the dimmed area over the probe
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(screen->chosen.empty());

    h.tap(kNormalToolAt);
    EXPECT_EQ(screen->chosen, std::vector<int>{0});
    // The dimming goes at once, before the chooser has begun to shrink.
    EXPECT_EQ(chooser->getOpacity(), 0);
    EXPECT_EQ(effectsPlayed(kCloseSound), 1u);
    EXPECT_TRUE(screen->isToolBusy());
    h.tap(kSpecialToolAt);  // while it closes: reported, but the chooser goes on closing
    EXPECT_EQ(screen->chosen, (std::vector<int>{0, 1}));
    // Still one sound: the second choice reached the handler but did not start a second close.
    EXPECT_EQ(effectsPlayed(kCloseSound), 1u);
    EXPECT_FALSE(screen->getToolButton()->isVisible());

    h.advance(0.55);
    EXPECT_FALSE(chooser->isVisible());
    expectAt(chooser, kChooserClosedAt, "closed");
    EXPECT_FLOAT_EQ(chooser->getScale(), 0);
    EXPECT_TRUE(screen->getToolButton()->isVisible());
    EXPECT_FALSE(screen->isToolBusy());
    // A hidden chooser must stop taking touches, or the screen would stay blocked after a choice.
    h.tap(Vec2(320, 300));  // closed: the screen below answers again
    EXPECT_EQ(below->began, 1);

    h.tap(kToolButtonAt);
    EXPECT_EQ(screen->getToolPopup(), chooser);  // built once
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(screen->getToolButton()->isVisible());
    expectAt(chooser, kChooserClosedAt, "reopening");
    EXPECT_FLOAT_EQ(chooser->getScale(), 0);
    // A few frames into the movement: the chooser has grown from 0 and moved left from x 540, but
    // the dimming waits until it is fully open.
    h.step(6);
    EXPECT_GT(chooser->getScale(), 0);
    EXPECT_LT(chooser->getPositionX(), kChooserClosedAt.x);
    EXPECT_EQ(chooser->getOpacity(), 0);
    h.advance(0.5);
    expectAt(chooser, kCentre, "open again");
    EXPECT_EQ(chooser->getOpacity(), 125);
}

TEST_F(MakingScreen, AScreenWithoutToolsHasNoToolButtonAndNeverOpensTheChooser) {
    ToolFreeScreen* screen = enter<ToolFreeScreen>();
    EXPECT_EQ(screen->getToolButton(), nullptr);
    // Searches the children as well, since an empty getter alone would not show that no button was
    // added.
    for (Node* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<ScaleButton*>(child), nullptr);
    EXPECT_TRUE(screen->getModel(0)->isVisible());
    EXPECT_FALSE(inputOn());
    // Both calls come while there is no chooser: the first must not build one, and the second must
    // cope with a null one and play no sound.
    screen->showKnifeLayer();
    screen->hideKnifeLayer();  // no chooser to close
    h.advance(0.8);
    EXPECT_EQ(screen->getToolPopup(), nullptr);
    EXPECT_TRUE(screen->isToolBusy());
    EXPECT_TRUE(inputOn());
    expectAt(screen->getModel(0), screen->getMainPoint(), "main character");
    EXPECT_EQ(effectsPlayed(kCloseSound), 0u);
}

// Only character 2 has a photo; character 3's file cannot be decoded and counts as none.
TEST_F(MakingScreen, EachCharacterWithAReadablePhotoShowsItAndTheOthersKeepTheirDrawnFace) {
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    // The files have to be in place before the screen is created, because set-up is when the faces
    // are chosen.
    std::filesystem::copy_file(FROTHY_BINARY_DIR "/assets/testphotos/portrait.png", writable + "myHead2.png");
    std::ofstream(writable + "myHead3.png") << "not a picture";
    // Reads the expected picture from a fresh model of the same skeleton, which no photo has
    // touched.
    const auto drawnFace = [](int i) {
        Jd_Model* fresh = Jd_Model::createModel("NewAnimation" + std::to_string(i + 1));
        return static_cast<Sprite*>(fresh->getFace()->getDisplayRenderNode())->getDescriptionPicture();
    };

    ToolFreeScreen* screen = createInstance<ToolFreeScreen>();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Bone* face = screen->getModel(i)->getFace();
        const bool photo = i == 1;
        EXPECT_EQ(static_cast<Sprite*>(face->getDisplayRenderNode())->getDescriptionPicture(),
                  photo ? writable + "myHead2.png" : drawnFace(i));
        // With no feature bones the loop below would check nothing and pass.
        ASSERT_FALSE(face->getChildrenBone().empty());
        // Display index -1 means that the bone shows nothing. The drawn features must be hidden
        // over a photo and stay visible on a drawn face.
        for (Bone* feature : face->getChildrenBone()) EXPECT_EQ(feature->getDisplayIndex() == -1, photo);
    }
}

// Repeated celebrations until both placings have shown: the friend on the right comes from the
// right, the one on the left from the left and mirrored; input comes back on and Next shows.
TEST_F(MakingScreen, TheCelebrationPutsEitherFriendOnEitherSideMirrorsTheLeftOneAndShowsNext) {
    ToolScreen* screen = enter<ToolScreen>();
    h.advance(0.8);
    std::set<int> onTheRight;
    // The placing is random, so seeds are tried until both have come up, with 39 as the limit. The
    // check after the loop fails if one never did.
    for (unsigned seed = 1; seed < 40 && onTheRight.size() < 2; ++seed) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        // Input, Next and the log are put back before each round; otherwise the checks below could
        // pass on what an earlier round left behind.
        Director::getInstance()->getEventDispatcher()->setEnabled(false);
        screen->next()->setVisible(false);
        h.log().clear();
        screen->endAllStep();

        const int right = lastNumber("index ==");
        const int left = lastNumber("index2 ==");
        ASSERT_TRUE(right == 1 || right == 2);
        // The friends are models 1 and 2, so the other one is 3 minus the first: right 1 gives
        // left 2.
        ASSERT_EQ(left, 3 - right);
        onTheRight.insert(right);
        Jd_Model* rightFriend = screen->getModel(right);
        Jd_Model* leftFriend = screen->getModel(left);
        EXPECT_GT(rightFriend->getPositionX(), 640);
        EXPECT_LT(leftFriend->getPositionX(), 0);
        // Input and Next are back as soon as the celebration starts, while the friends are still
        // outside the frame.
        EXPECT_TRUE(inputOn());
        EXPECT_TRUE(screen->next()->isVisible());
        EXPECT_EQ(screen->getModel(0)->getAnimation()->getCurrentMovementID(), Jd_Model_action::proud_action);

        // The right friend runs in in 0.5 s, the left one in 0.7 s.
        h.advance(0.55);
        expectAt(rightFriend, kCentre + Vec2(150, 150), "right");
        EXPECT_LT(leftFriend->getPositionX(), kCentre.x - 150 - 1) << "the left friend is still coming";
        h.advance(0.2);
        expectAt(leftFriend, kCentre + Vec2(-150, 150), "left");
        // A friend mirrored on the left in one round may stand on the right in a later one, so the
        // positive scale has to be restored.
        EXPECT_FLOAT_EQ(rightFriend->getScaleX(), 0.6f);
        EXPECT_FLOAT_EQ(leftFriend->getScaleX(), -0.6f);
        EXPECT_FLOAT_EQ(leftFriend->getScaleY(), 0.6f);
        EXPECT_TRUE(rightFriend->isVisible() && leftFriend->isVisible());
    }
    EXPECT_EQ(onTheRight, (std::set<int>{1, 2}));
}

TEST_F(MakingScreen, TheCelebrationOnALayoutWithoutNextStillRuns) {
    ToolFreeScreen* screen = enter<ToolFreeScreen>();
    // Called while the run-in is still going, and with no Next to show; neither may stop the
    // friends or leave input off.
    screen->endAllStep();
    h.advance(0.8);
    EXPECT_TRUE(screen->getModel(1)->isVisible());
    EXPECT_TRUE(screen->getModel(2)->isVisible());
    EXPECT_TRUE(inputOn());
}

// A character whose skeleton is missing is left out; the screen and its celebration go on.
TEST_F(MakingScreen, AMissingCharacterIsLoggedAndLeftOut) {
    // Drops the loaded skeletons, and the loop then registers just the first and third, so
    // NewAnimation2 cannot be built.
    ArmatureDataManager::destroyInstance();
    for (const char* file : {"npc1/NewAnimation1.ExportJson", "npc3/NewAnimation3.ExportJson"})
        ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    ToolScreen* screen = enter<ToolScreen>();
    EXPECT_EQ(h.log().count("GameLayer: no character NewAnimation2"), 1u);
    // The missing character keeps its place as a null entry, so index 2 still means NewAnimation3.
    EXPECT_EQ(screen->getModel(1), nullptr);
    // A celebration uses both friends, whichever side they get, so the null entry comes up in
    // every round.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        seedRandom(seed);
        screen->endAllStep();
        h.advance(0.8);
    }
    EXPECT_TRUE(screen->getModel(2)->isVisible());
    EXPECT_TRUE(screen->next()->isVisible());
}

}  // namespace
