/*
 * These tests start the game the way the device does: the native hook creates the application, and
 * running it sets up the director, the stored volumes, the armatures, the ads and the first scene.
 * Most of them call launch() and then look at the state it left behind; the last one also goes
 * through the background and back. Settings that start-up reads, such as the view, the stored
 * values and the Java VM, have to be in place before launch().
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ControlTestSupport.h"
#include "armature/ArmatureDataManager.h"
#include "base/Random.h"
#include "director/Device.h"
#include "frame/AdsLoadingScene.h"
#include "frame/GameApp.h"
#include "frame/LoadingLayer.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "photo/AnimaLayer.h"
#include "platform/UserDefault.h"
#include "support/TestFolder.h"

// The entry point is exported with C linkage for the Java side. Declared here, it can be called
// directly, without a VM.
extern "C" void android_app_init(JNIEnv* env, jobject thiz);

using namespace engine;
using namespace flowtest;

namespace {

// The device's start-up: the native start hook makes the application, the engine launches it.
// The test queues a screen where start-up queues the loading screen.
class StartupTest : public FlowFixture {
protected:
    // The new folder is set before the singletons are dropped, so the ones created next start from
    // this test's own data.
    void SetUp() override {
        FlowFixture::SetUp();
        FileUtils::getInstance()->setWritablePath(writable.path());
        UserDefault::destroyInstance();
        ArmatureDataManager::destroyInstance();
    }
    // The start hook created the application on the heap and nothing else here frees it. It goes
    // before the base fixture takes down the engine.
    void TearDown() override {
        delete Application::getInstance();
        FlowFixture::TearDown();
    }

    // A folder of this test's own: ctest runs the cases side by side.
    test::TestFolder writable;

    // Returns null if the hook did not make a GameApp, so callers check the result before going
    // on. The scene passed in is queued before run(), and start-up then replaces it.
    GameApp* launch(BaseScene* first) {
        android_app_init(nullptr, nullptr);
        auto* app = dynamic_cast<GameApp*>(Application::getInstance());
        if (!app) return nullptr;
        control->setNextScene(first);
        EXPECT_TRUE(app->run());
        return app;
    }
};

TEST_F(StartupTest, StartHookMakesTheApplicationThatLaunchesTheFirstScreenWithoutAFade) {
    Director* director = Director::getInstance();
    // Both values differ from what launch should leave, so the checks below cannot pass on
    // untouched state.
    director->setDisplayStats(true);
    director->setAnimationInterval(0.5);
    UserDefault::getInstance()->setFloatForKey("game_sound", 0.5f);
    UserDefault::getInstance()->setFloatForKey("game_music", 0.25f);
    // Takes the first number drawn from a seed of the simulated clock's seconds, then seeds with
    // 7. The same number can come up again only if launch seeds with the time itself.
    seedRandom(static_cast<unsigned>(h.clock().now().seconds));
    int expectedDraw = std::rand();
    seedRandom(7);

    ASSERT_NE(launch(BaseScene::create(nullptr)), nullptr);
    EXPECT_TRUE(h.log().containsTagged("main", LogPriority::Debug, "android_app_init"));

    EXPECT_EQ(director->getOpenGLView(), h.view());  // the host's view is kept
    EXPECT_EQ(h.view()->getTitle(), "test");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(std::rand(), expectedDraw);  // seeded with the time in seconds
    for (const char* armature : {"NewAnimation1", "NewAnimation2", "NewAnimation3", "PLUMO1043"})
        EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData(armature), nullptr) << armature;
    EXPECT_FLOAT_EQ(SingleTon<SoundPlayer>::getInstance()->getSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SingleTon<SoundPlayer>::getInstance()->getMusicVolume(), 0.25f);
    EXPECT_TRUE(Device::isAccelerometerEnabled());
    EXPECT_DOUBLE_EQ(Device::getAccelerometerInterval(), 0.1);
    // The loading screen in a MyGameScene takes the place of the scene queued before.
    BaseScene* first = control->getCurentScene();
    ASSERT_NE(dynamic_cast<MyGameScene*>(first), nullptr);
    LoadingLayer* loading = findNode<LoadingLayer>(first);
    ASSERT_NE(loading, nullptr);

    EXPECT_TRUE(control->isChanging());
    // Launch only queues the scene: the first step puts it on stage, and the second ends the
    // change.
    EXPECT_EQ(h.runningScene(), nullptr);
    h.step();
    EXPECT_EQ(h.runningScene(), first);  // no transition in between
    EXPECT_TRUE(loading->isEntranceFinished());
    EXPECT_TRUE(control->isChanging());
    h.step();
    EXPECT_FALSE(control->isChanging());
}

TEST_F(StartupTest, WithoutAViewTheGameMakesOneTitledMyGame) {
    Director::getInstance()->setOpenGLView(nullptr);
    ASSERT_NE(launch(BaseScene::create(nullptr)), nullptr);
    View* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, h.view());
    EXPECT_EQ(view->getTitle(), "My Game");
}

TEST_F(StartupTest, DesignScreenFollowsTheFrameShape) {
    h.view()->setFrameSize(720, 1280);  // 16:9: the design area gets taller
    ASSERT_NE(launch(BaseScene::create(nullptr)), nullptr);
    Size design = h.view()->getDesignResolutionSize();
    EXPECT_FLOAT_EQ(design.width, 640);
    // The width ratio 720 / 640 = 1.125 is smaller than 1280 / 960 = 1.33, so it sets the scale
    // and the height becomes 1280 / 1.125 = 1137.78.
    EXPECT_NEAR(design.height, 1280 / 1.125, 0.01);
}

TEST_F(StartupTest, LaunchPreloadsEveryAdKind) {
    JavaSide java;
    // Registered before launch, because start-up sends the preload calls and they need a VM to go
    // to.
    JniHelper::setJavaVM(java.javaVM());
    java.start();
    ASSERT_NE(launch(BaseScene::create(nullptr)), nullptr);
    // Lets the Java side catch up with the game's time before its log is read.
    java.advance(java.gameTime());
    for (JavaAdKind kind : {JavaAdKind::Banner, JavaAdKind::Rect, JavaAdKind::Interstitial, JavaAdKind::Crosspromo,
                            JavaAdKind::Rewarded, JavaAdKind::Native}) {
        EXPECT_EQ(java.callLog().count(JavaAds::className(kind), "preload"), 1u) << JavaAds::className(kind);
    }
    java.stop();
    // The VM belongs to the local object above, so the helper must not keep pointing to it after
    // the test.
    JniHelper::setJavaVM(nullptr);
}

TEST_F(StartupTest, BackgroundStopsTheLoopAndTheMusicAndComingBackCoversTheScreenOnce) {
    GameApp* app = launch(BaseScene::create(nullptr));
    ASSERT_NE(app, nullptr);
    h.step(2);
    BaseScene* first = control->getCurentScene();  // the loading screen's
    LoadingLayer* screen = findNode<LoadingLayer>(first);
    ASSERT_NE(screen, nullptr);
    AudioEngine* audio = AudioEngine::getInstance();
    // Gives the music a known path, so the return can be checked for the same track.
    audio->playBackgroundMusic("sound/gamebg.mp3");

    app->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Six seconds in the background: the loading screen's five seconds do not run on.
    h.advance(6);
    EXPECT_EQ(control->getCurentScene(), first);
    EXPECT_EQ(h.runningScene(), first);
    EXPECT_EQ(findNode<AnimaLayer>(h.runningScene()), nullptr);

    app->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "sound/gamebg.mp3");
    h.step();
    EXPECT_TRUE(h.log().contains("loadAd"));
    // The loading screen's scene is replaced further on while its children are still inspected, so
    // it is held until the end.
    first->retain();
    // No ad comes: the cover stays up its five seconds, then goes, and the game carries on.
    h.advance(4.9);
    EXPECT_NE(findNode<AdsLoadingScene>(first), nullptr);
    // Makes 6.0 seconds since the last check at the return, past the cover's five.
    h.advance(1.1);
    EXPECT_EQ(findNode<AdsLoadingScene>(first), nullptr);
    // The one child left is the screen itself; the cover has taken itself out.
    EXPECT_EQ(first->getChildrenCount(), 1u);
    // The game has moved on to the next screen, and the cover did not come along.
    EXPECT_NE(findNode<AnimaLayer>(h.runningScene()), nullptr);
    EXPECT_EQ(findNode<AdsLoadingScene>(h.runningScene()), nullptr);
    first->release();
}

}  // namespace
