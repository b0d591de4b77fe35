/*
 * These tests cover how BaseScene and MyGameScene wrap a screen, and who gets the back key. An
 * open dialog takes the key first, then the screen is asked, and if it declines, a MyGameScene
 * opens the start-over question while a plain scene does nothing. Scenes are put on stage through
 * the fixture's control object, and a fade has to finish before keys count again.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "frame/HomeLayer.h"
#include "frame/InitBgImage.h"
#include "frame/MyDialog.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"
#include "widgets/EventSprite.h"

using namespace engine;
using namespace flowtest;

namespace {

constexpr const char* kStartOver = "Do you want to start over with a new game?";

using SceneTest = FlowFixture;

TEST_F(SceneTest, CreateWrapsTheLayerAtZeroOrGivesAnEmptyScene) {
    ProbeScreen* screen = ProbeScreen::make();
    // The cast gives both list elements the same type, which the braced list needs. The second
    // scene gets no layer and still has to be a valid object.
    for (BaseScene* scene : {BaseScene::create(screen), static_cast<BaseScene*>(MyGameScene::create(nullptr))}) {
        ASSERT_NE(scene, nullptr);
        scene->showNextButton(true);  // scenes never have buttons of their own
        scene->showPreButton(true);
        EXPECT_EQ(scene->getNextButton(), nullptr);
        EXPECT_EQ(scene->getPreButton(), nullptr);
    }
    EXPECT_EQ(screen->getParent()->getChildrenCount(), 1u);
    EXPECT_EQ(screen->getLocalZOrder(), 0);
    h.step();  // autoreleased: nobody kept them
    EXPECT_EQ(h.log().count("release scene"), 2u);
}

TEST_F(SceneTest, BackgroundIsAnUncachedPictureAtTheCentreBelowTheScreen) {
    ProbeScreen* screen = ProbeScreen::make();
    // The screen is never added to a scene here, so the test holds its own reference until the
    // end.
    screen->retain();
    // A picture that cannot be loaded returns false and leaves the screen without a child or a
    // background.
    EXPECT_FALSE(screen->initBgSprite("no/such/picture.png"));
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_EQ(screen->background(), nullptr);

    ASSERT_TRUE(screen->initBgSprite("bgload2.png"));
    Sprite* first = screen->background();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(first->getLocalZOrder(), 0);
    // The centre of the 640 × 960 design: 640 / 2 and 960 / 2.
    EXPECT_EQ(first->getPosition(), Vec2(320, 480));
    EXPECT_EQ(first->getTexture()->getPixelFormat(), PixelFormat::RGB565);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("bgload2.png"), nullptr);

    ASSERT_TRUE(screen->initBgSprite("bgload2.png"));  // a second call adds a second one
    EXPECT_EQ(screen->getChildrenCount(), 2u);
    // background() follows the latest picture, while the first one stays on the screen as a child.
    EXPECT_NE(screen->background(), first);
    screen->release();
}

TEST_F(SceneTest, BackKeyOnAMyGameSceneScreenAsksToStartOver) {
    ProbeScreen* screen = ProbeScreen::make();
    BaseScene* scene = startWith(screen);
    h.backKey();
    EXPECT_EQ(screen->backAsked, 1);  // the screen is asked first
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getParent(), scene);
    EXPECT_TRUE(showsText(dialog(), kStartOver));

    // Answer 1 is No: the dialog goes and no scene change begins. Answer 0, used further down, is
    // Yes.
    answer(1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(h.runningScene(), scene);
    EXPECT_FALSE(control->isChanging());
}

TEST_F(SceneTest, BackKeyWhileTheDialogIsOpenClosesItAsNo) {
    ProbeScreen* screen = ProbeScreen::make();
    BaseScene* scene = startWith(screen);
    h.backKey();
    h.step();
    h.backKey();  // the dialog in front takes it: no second dialog, the screen is not asked
    EXPECT_EQ(screen->backAsked, 1);
    h.advance(0.3);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(h.runningScene(), scene);
    EXPECT_EQ(control->getCurentScene(), scene);
}

TEST_F(SceneTest, YesToStartingOverFadesToTheQueuedHomeScreen) {
    BaseScene* scene = startWith(ProbeScreen::make());
    h.backKey();
    answer(0);
    BaseScene* home = control->getCurentScene();  // a new home screen in a plain scene
    ASSERT_NE(home, scene);
    // Home sits in a plain scene, so the start-over question cannot come up there.
    EXPECT_EQ(dynamic_cast<MyGameScene*>(home), nullptr);
    EXPECT_NE(findNode<HomeLayer>(home), nullptr);
    EXPECT_TRUE(control->isChanging());
    finishFade(home);
}

// The dialog opens only when both conditions meet: the scene is a MyGameScene and its screen
// declined the key.
TEST_F(SceneTest, WhoAnswersTheBackKey) {
    struct Case {
        const char* name;
        bool myGameScene;
        bool screenConsumes;
        bool dialogOpens;
    };
    const Case cases[] = {
        {"MyGameScene, screen declines", true, false, true},
        {"MyGameScene, screen consumes", true, true, false},
        {"plain scene, screen declines", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row ends with its dialog still open, so each row starts again from a reset
        // control.
        control->reset();
        ProbeScreen* screen = ProbeScreen::make(c.screenConsumes);
        BaseScene* scene = c.myGameScene ? MyGameScene::create(screen) : BaseScene::create(screen);
        control->setNextScene(scene);
        control->change(false, false);
        h.step(2);
        h.backKey();
        EXPECT_EQ(screen->backAsked, 1);
        EXPECT_EQ(dialog() != nullptr, c.dialogOpens);
    }
}

TEST_F(SceneTest, BackKeyHooksBelongToTheScreenOnStageOnly) {
    ProbeScreen* oldScreen = ProbeScreen::make(true);
    // The old screen leaves the stage with its scene, but its counter is read after the fade, so
    // it has to outlive that scene.
    oldScreen->retain();
    startWith(oldScreen);
    ProbeScreen* newScreen = ProbeScreen::make(true);
    control->setNextScene(MyGameScene::create(newScreen));
    // The second argument is true here and the scenes fade, unlike in the table test above, where
    // it is false.
    control->change(false, true);
    h.step(2);
    h.backKey();  // input is off during the fade
    // The counters only go up, so a sum of zero means neither screen was asked.
    EXPECT_EQ(oldScreen->backAsked + newScreen->backAsked, 0);

    finishFade(control->getCurentScene());
    h.backKey();
    EXPECT_EQ(oldScreen->backAsked, 0);
    EXPECT_EQ(newScreen->backAsked, 1);
    oldScreen->release();
}

}  // namespace
