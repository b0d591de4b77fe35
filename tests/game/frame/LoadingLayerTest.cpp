/*
 * Follows the loading screen from its first frame to the scene that replaces it. The tests put a
 * LoadingLayer on stage with startWith, move the harness clock h forward, and then read the scene
 * tree, the audio engine and the controller's current scene. Two ways off the screen are covered:
 * the timed one to the intro, and the back key's dialog to the home layer.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "armature/Armature.h"
#include "frame/AdsLoadingScene.h"
#include "frame/HomeLayer.h"
#include "frame/LoadingLayer.h"
#include "frame/MyDialog.h"
#include "frame/SoundPlayer.h"
#include "photo/AnimaLayer.h"
#include "scene/Sprite.h"
#include "widgets/EventSprite.h"

using namespace engine;
using namespace flowtest;

namespace {

constexpr const char* kLoadingMusic = "sound/loading.mp3";

class LoadingScreen : public FlowFixture {
protected:
    // The sound player is a singleton that outlives a test. Assigning a fresh value resets its
    // state but keeps its address, so pointers to it stay good.
    void SetUp() override {
        FlowFixture::SetUp();
        *SingleTon<SoundPlayer>::getInstance() = SoundPlayer();
    }
};

TEST_F(LoadingScreen, ShowsTheSplashAndTheDancingMascotWithTheMusicAtOnce) {
    LoadingLayer* screen = LoadingLayer::create();
    ASSERT_NE(screen, nullptr);
    startWith(screen);  // the first frames of the game

    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), kLoadingMusic);

    auto* splash = findNode<Sprite>(screen, [](Sprite* s) { return s->getDescriptionPicture() == "bgload2.png"; });
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getParent(), screen);
    EXPECT_EQ(splash->getPosition(), Vec2(320, 480));
    EXPECT_EQ(splash->getScale(), 1.0f);

    auto* mascot = findNode<Armature>(screen);
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->getArmatureName(), "plumo");
    EXPECT_EQ(mascot->getParent(), screen);
    EXPECT_FLOAT_EQ(mascot->getScale(), 0.6f);
    EXPECT_EQ(mascot->getPosition(), Vec2(320, 480));
    EXPECT_GT(mascot->getLocalZOrder(), splash->getLocalZOrder());
    EXPECT_EQ(mascot->getAnimation()->getCurrentMovementID(), "dance");
    EXPECT_TRUE(mascot->getAnimation()->isPlaying());

    h.advance(1.5);  // the spawn's delay ends without a second start
    size_t starts = 0;
    // The comparison adds 0 or 1 per record, so the sum is the number of music starts in the
    // trace.
    for (const AudioRecord& r : audio->getTrace()) starts += r.kind == AudioRecord::Kind::PlayMusic;
    EXPECT_EQ(starts, 1u);
}

TEST_F(LoadingScreen, CountsFiveSecondsFromTheEndOfItsEntrance) {
    LoadingLayer* screen = LoadingLayer::create();
    // The layer has no parent during the wait that follows, so the test holds a reference of its
    // own until the scene has taken the layer over.
    screen->retain();
    h.advance(3);  // made long before it comes on stage
    BaseScene* scene = startWith(screen);
    screen->release();

    // At 4.9 s the loading scene must still stand, and at 4.9 + 0.15 = 5.05 s it must be gone.
    // Counted from creation, the 3 s spent off stage would have brought the change about 2 s into
    // this wait.
    h.advance(4.9);
    EXPECT_EQ(control->getCurentScene(), scene);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    h.advance(0.15);
    // The intro, in a plain scene, fades in; the loading music stops.
    BaseScene* next = control->getCurentScene();
    ASSERT_NE(next, scene);
    EXPECT_EQ(dynamic_cast<MyGameScene*>(next), nullptr);
    ASSERT_EQ(next->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<AnimaLayer*>(next->getChildren()[0]), nullptr);
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    finishFade(next);
}

TEST_F(LoadingScreen, BackKeyAsksToStartOverAndYesGoesStraightHome) {
    startWith(LoadingLayer::create());
    h.backKey();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(showsText(dialog(), "Do you want to start over with a new game?"));

    answer(0);
    BaseScene* next = control->getCurentScene();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dynamic_cast<MyGameScene*>(next), nullptr);  // a plain scene
    ASSERT_EQ(next->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<HomeLayer*>(next->getChildren()[0]), nullptr);
    finishFade(next);
    // Log and tree are both checked: the log would show an ad that was requested and is already
    // gone, the tree a cover that is still up.
    EXPECT_FALSE(h.log().contains("loadAd"));  // no ads cover on this road
    EXPECT_EQ(findNode<AdsLoadingScene>(next), nullptr);
}

}  // namespace
