#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "frame/AdsLoadingScene.h"
#include "frame/AdsManager.h"
#include "frame/GameData.h"
#include "frame/HomeLayer.h"
#include "frame/Jd_Model.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "frame/PageData.h"
#include "frame/SoundPlayer.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "photo/ContorlLayer.h"
#include "ui/Helper.h"
#include "widgets/EventSprite.h"
#include "widgets/FillMaterialModel.h"
#include "support/TestFolder.h"

using namespace engine;
using namespace flowtest;

namespace {

constexpr const char* kExitQuestion = "Are you sure you want to exit this game?";
constexpr const char* kMoreGamesFailed = "SystemFunctionManager::showMoreGame() failed!";

// The home screen in its plain scene, with the skeletons start-up registers.
class HomeScreen : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        ArmatureDataManager::destroyInstance();
        ArmatureDataManager::getInstance()->addArmatureFileInfo("npc1/NewAnimation1.ExportJson");
        ArmatureDataManager::getInstance()->addArmatureFileInfo("homAnimal/PLUMO1043.ExportJson");
        *SingleTon<SoundPlayer>::getInstance() = SoundPlayer();
        AdsManager::getInstance()->reset();
        GameData::setPeopleIndex({});
    }
    void TearDown() override {
        PageData::clear();
        AdsManager::getInstance()->reset();
        FlowFixture::TearDown();
    }

    // Comes on stage the way a change without a fade brings it; returns at its entrance end.
    HomeLayer* enterHome() {
        home = HomeLayer::create();
        EXPECT_NE(home, nullptr);
        scene = BaseScene::create(home);
        control->setNextScene(scene);
        control->change(false, false);
        h.step();
        return home;
    }
    // The run-in and the title's entrance are over: the title waits.
    void waitForStandBy() {
        h.advance(1.1);
        ASSERT_EQ(title()->getAnimation()->getCurrentMovementID(), "stand by");
    }
    Armature* title() const { return home->getTitleArmature(); }
    Node* playArea() const { return title()->getBone("play")->getDisplayRenderNode(); }
    ui::Widget* widget(int tag) const {
        auto* layout = findNode<ui::Widget>(home);
        return layout ? ui::Helper::seekWidgetByTag(layout, tag) : nullptr;
    }

    HomeLayer* home = nullptr;
    BaseScene* scene = nullptr;
};

TEST_F(HomeScreen, CreatingOneForgetsTheLastDrink) {
    addIcePageData::saveIceIndex(2);
    decorationPageData::saveStraw(3);
    decorationPageData::decs.push_back(FillMaterialModel::create("image_ld/decorate/cookie/dec0.png"));
    ASSERT_NE(HomeLayer::create(), nullptr);
    EXPECT_EQ(addIcePageData::getIceIndex(), -1);
    EXPECT_EQ(decorationPageData::getStraw(), 0);
    EXPECT_TRUE(decorationPageData::decs.empty());
}

TEST_F(HomeScreen, TheCharacterRunsInWithInputOffThenTheTitleEntersAndWaitsWithTheLayout) {
    AdsManager::getInstance()->showAds(kTypeBannerAds);
    enterHome();
    EXPECT_FALSE(AdsManager::getInstance()->isWantedVisible(kTypeBannerAds));
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicPath(), "sound/startbg.mp3");

    Jd_Model* model = home->getHomeModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isVisible());
    EXPECT_FALSE(model->isEnable());
    EXPECT_EQ(model->getLocalZOrder(), 3);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->getParent(), home);
    EXPECT_EQ(title()->getLocalZOrder(), 5);
    EXPECT_EQ(title()->getPosition(), Vec2(320, 480));
    EXPECT_EQ(title()->getAnimation()->getCurrentMovementID(), "in");

    EXPECT_FALSE(inputOn());
    h.backKey();  // dropped: all input is off during the run-in
    h.advance(0.6);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(dialog(), nullptr);
    h.advance(0.15);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(model->getPosition(), Vec2(487.5f, 200));
    EXPECT_EQ(effectsPlayed("sound/start_logo.mp3"), 1u);
    EXPECT_EQ(findNode<ui::Widget>(home), nullptr);  // nothing to tap before the entrance ends
    h.tap(centreOf(playArea()));
    EXPECT_EQ(effectsPlayed("sound/new/start.mp3"), 0u);

    waitForStandBy();
    ASSERT_NE(widget(9), nullptr);
    EXPECT_EQ(findNode<ui::Widget>(home)->getLocalZOrder(), 3);
    EXPECT_FALSE(widget(7)->isVisible());
    EXPECT_FALSE(widget(6)->isVisible());
    EXPECT_TRUE(widget(9)->isVisible());
    EXPECT_EQ(widget(9)->getPosition(), widget(7)->getPosition());
    EXPECT_EQ(widget(9)->getLayoutParameter(), widget(7)->getLayoutParameter());
    EXPECT_EQ(effectsPlayed("sound/start_logo.mp3"), 1u);

    h.tap(centreOf(widget(9)));
    EXPECT_EQ(h.log().count(kMoreGamesFailed), 1u);  // asked of the Java side, which is missing here
}

TEST_F(HomeScreen, PlayTakesATapBeganAndEndedInItsAreaThenNothingAnswersUntilTheCoverLeadsOn) {
    GameData::setPeopleIndex({3, 1, 2});  // the order the last visit to the character screen left
    enterHome();
    waitForStandBy();
    const Vec2 inside = centreOf(playArea());
    const Vec2 outside(40, 40);

    h.touchDown(0, inside);  // released outside: nothing
    h.touchMove(0, outside);
    h.touchUp(0, outside);
    h.touchDown(0, outside);  // began outside: nothing
    h.touchUp(0, inside);
    h.step();
    EXPECT_EQ(effectsPlayed("sound/new/start.mp3"), 0u);
    EXPECT_EQ(title()->getAnimation()->getCurrentMovementID(), "stand by");

    h.tap(inside);
    EXPECT_EQ(effectsPlayed("sound/new/start.mp3"), 1u);
    EXPECT_EQ(title()->getAnimation()->getCurrentMovementID(), "out");
    h.backKey();
    h.tap(centreOf(widget(9)));
    h.tap(inside);
    h.step();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(h.log().count(kMoreGamesFailed), 0u);
    EXPECT_EQ(effectsPlayed("sound/new/start.mp3"), 1u);
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{3, 1, 2}));

    h.advance(0.7);  // the title's exit has ended
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(playArea()->isVisible());
    AdsLoadingScene* cover = findNode<AdsLoadingScene>(scene);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getAdType(), kTypeInterstitialAds);

    h.advance(4.8);
    EXPECT_EQ(findNode<ContorlLayer>(control->getCurentScene()), nullptr);
    h.advance(0.5);  // no ad came: the cover's five seconds are up
    EXPECT_EQ(findNode<AdsLoadingScene>(scene), nullptr);
    auto* next = dynamic_cast<MyGameScene*>(control->getCurentScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(findNode<ContorlLayer>(next), nullptr);
    EXPECT_TRUE(control->isChanging());  // fading in
    h.advance(2);  // the title's exit goes on looping, but only once led on
    EXPECT_EQ(h.log().count("loadAd"), 1u);
    EXPECT_EQ(h.runningScene(), next);
    EXPECT_FALSE(control->isChanging());
}

// No, or the back key again while the question is open: the dialog goes, the home screen
// stays and asks again at the next back key.
TEST_F(HomeScreen, BackKeyAsksToExitAndNoKeepsTheHomeScreen) {
    enterHome();
    h.advance(0.8);  // the title is still coming in: only the back key works
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "the back key again" : "no");
        h.backKey();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(showsText(dialog(), kExitQuestion));
        if (byBackKey) {
            h.advance(0.2);
            h.backKey();
            h.advance(0.3);
        } else {
            answer(1);
        }
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(h.runningScene(), scene);
        EXPECT_FALSE(h.log().contains("endSession"));
    }
}

// A title with neither the play bone nor the later movements, and a layout without the
// tagged widgets: the screen logs what it misses and carries on.
TEST_F(HomeScreen, MissingWidgetsBoneAndMovementsAreLoggedAndSkipped) {
    namespace fs = std::filesystem;
    engine::test::TestFolder folder;
    const fs::path dir = folder.path();
    fs::create_directories(dir / "guiRes");
    std::ofstream(dir / "guiRes/home.json")
        << R"({"version": 1, "designSize": [640, 960], "root": {"kind": "panel", "name": "root", "size": [640, 960]}})";
    std::ofstream(dir / "bare_title.ExportJson") << R"({"version": 1, "armature": "PLUMO1043", "frameRate": 24,
        "blendFrames": 0, "bones": [{"name": "logo", "parent": "", "x": 0, "y": 180, "rotation": 0, "scaleX": 1,
        "scaleY": 1, "z": 1, "displays": ["homAnimal/logo.png"], "displayIndex": 0}],
        "movements": [{"name": "in", "duration": 24, "loop": true, "bones": {}}]})";
    FileUtils::getInstance()->setSearchPaths({dir.string(), FROTHY_BINARY_DIR "/assets"});
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo((dir / "bare_title.ExportJson").string()));

    enterHome();
    h.advance(1.1);
    for (const char* line : {"HomeLayer: no widget 7", "HomeLayer: no widget 9", "HomeLayer: no widget 6",
                             "HomeLayer: the title has no bone play", "armature \"PLUMO1043\": no movement \"stand by\""})
        EXPECT_EQ(h.log().count(line), 1u) << line;
    h.tap(Vec2(230, 300));
    h.advance(1);
    EXPECT_EQ(h.runningScene(), scene);
    EXPECT_TRUE(inputOn());
    fs::remove_all(dir);
}

engine::JavaSide* exitJava = nullptr;

void reportEndSessionAtExit() {
    if (exitJava && exitJava->callLog().count(JavaSystemFunction::kClassName, "endSession") == 1)
        std::fputs("endSession reached the Java side\n", stderr);
}

class HomeScreenExit : public HomeScreen {
protected:
    // In the child: yes to the exit question; returns only when the process did not end.
    void sayYesToExit() {
        JavaSide java;
        JniHelper::setJavaVM(java.javaVM());
        java.start();
        exitJava = &java;
        std::atexit(reportEndSessionAtExit);
        enterHome();
        h.advance(0.8);
        h.backKey();
        answer(0);
        exitJava = nullptr;
        java.stop();
        JniHelper::setJavaVM(nullptr);
    }
};

TEST_F(HomeScreenExit, YesEndsTheSessionThenTheProcessWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(sayYesToExit(), ::testing::ExitedWithCode(0), "endSession reached the Java side");
}

}  // namespace
