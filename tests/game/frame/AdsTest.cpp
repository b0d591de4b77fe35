#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/AdLoadingLayerBase.h"
#include "frame/AdsLoadingScene.h"
#include "frame/AdsManager.h"
#include "frame/BaseScene.h"
#include "frame/BaseStepLayer.h"
#include "frame/GameControl.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "platform/FileUtils.h"
#include "scene/Sprite.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A screen that counts the touches that reach it.
class TouchedScreen : public BaseStepLayer {
public:
    static TouchedScreen* make() { return createInstance<TouchedScreen>(); }
    bool init() override {
        if (!BaseStepLayer::init()) return false;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    int touches = 0;
};

// A running screen in a scene held by the controller, an optional simulated Java side that
// delivers its events before every frame (as the host does), and a continuation that counts.
class AdsWait : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        control->reset();
        AdsManager::getInstance()->reset();
        screen = TouchedScreen::make();
        scene = BaseScene::create(screen);
        control->setNextScene(scene);
        control->change(false, false);
        frames(2);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        control->reset();
        AdsManager::getInstance()->reset();
        AdLoadingLayerBase::loadingDoneCallback = nullptr;
        if (java) java->vm().detachCurrentThread();
    }

    void startJava() {
        java = std::make_unique<JavaSide>();
        JniHelper::setJavaVM(java->javaVM());
        java->start();
    }
    JavaAds& ad(JavaAdKind kind) { return java->ads(kind); }
    size_t javaCalls(JavaAdKind kind, const char* method) {
        return java->callLog().count(JavaAds::className(kind), method);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            seconds += test::Harness::kFrameSeconds;
            if (java && javaAwake) java->advance(seconds);
            h.step();
        }
    }
    void framesUntil(double untilSeconds) {
        while (seconds + 1e-9 < untilSeconds) frames(1);
    }

    void showCover(bool crossPromo = false) {
        AdLoadingLayerBase::showLoading<AdsLoadingScene>(crossPromo, nullptr, 0);
        AdLoadingLayerBase::loadingDoneCallback = [this] { ++done; };
    }
    AdLoadingLayerBase* cover() const { return AdLoadingLayerBase::s_currentInstance; }

    test::Harness h;
    GameControl* control = GameControl::getInstance();
    TouchedScreen* screen = nullptr;
    BaseScene* scene = nullptr;
    std::unique_ptr<JavaSide> java;
    bool javaAwake = true;
    double seconds = 0;
    int done = 0;
};

}  // namespace

// "No ad": nothing ever answers, whether there is no ad service at all or it never replies.
TEST_F(AdsWait, WithNoAdTheCoverStaysFiveWholeSecondsAndTakesEveryTouch) {
    for (bool withJava : {false, true}) {
        SCOPED_TRACE(withJava ? "silent ad service" : "no ad service");
        if (withJava) {
            startJava();
            javaAwake = false;
        }
        done = 0;
        showCover();
        EXPECT_EQ(cover(), nullptr);  // made by an action on the next frame
        double shown = seconds;
        frames(1);
        ASSERT_NE(cover(), nullptr);
        EXPECT_EQ(cover()->getParent(), scene);
        auto* picture = dynamic_cast<Sprite*>(cover()->getChildren().at(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPosition(), Vec2(320, 480));  // the centre of the visible size
        EXPECT_EQ(picture->getLocalZOrder(), 0);
        EXPECT_TRUE(h.log().contains("loadAd"));

        int before = screen->touches;
        h.tap({320, 480});
        EXPECT_EQ(screen->touches, before);

        // Setting the device time back does not lengthen the wait.
        h.clock().setWall({h.clock().now().seconds - 3600, 0});
        framesUntil(shown + 4.95);
        EXPECT_EQ(done, 0);
        EXPECT_NE(cover(), nullptr);
        framesUntil(shown + 5.1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(cover(), nullptr);
        EXPECT_EQ(scene->getChildrenCount(), 1u);
        h.tap({320, 480});
        EXPECT_EQ(screen->touches, before + 1);
        frames(30);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(AdsWait, AFailedLoadEndsTheWaitAtOnceForTheKindAskedFor) {
    startJava();
    struct Case {
        bool crossPromo;
        JavaAdKind kind;
    } cases[] = {{false, JavaAdKind::Interstitial}, {true, JavaAdKind::Crosspromo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(JavaAds::className(c.kind));
        ad(c.kind).setAnswer(JavaAdAnswer::fail("network down"));
        done = 0;
        showCover(c.crossPromo);
        frames(1);
        ASSERT_NE(cover(), nullptr);
        EXPECT_EQ(cover()->getAdType(), c.crossPromo ? kTypeCrosspromoAds : kTypeInterstitialAds);
        EXPECT_EQ(javaCalls(c.kind, "show"), 1u);
        frames(1);  // the failure comes in and the check sees it
        EXPECT_TRUE(cover() == nullptr || cover()->isAdOver());
        frames(1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(cover(), nullptr);
    }
}

TEST_F(AdsWait, AnAdThatOpensAt4_9sHoldsTheCoverUntilItClosesThenTheGameGoesOn) {
    startJava();
    ad(JavaAdKind::Interstitial).setAnswer(JavaAdAnswer::open(3.0));
    javaAwake = false;  // the ad network is slow: the load request is answered at 4.9 s
    showCover();
    frames(1);
    ASSERT_NE(cover(), nullptr);
    double shown = seconds;
    framesUntil(shown + 4.9);
    javaAwake = true;
    Director* director = Director::getInstance();
    for (int i = 0; i < 5 && director->isAnimating(); ++i) frames(1);
    ASSERT_FALSE(director->isAnimating());  // Loaded, shown again, opened: the game stands still
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(AdsManager::getInstance()->isFullScreenShowing());
    EXPECT_TRUE(cover()->isAdShowing());
    EXPECT_EQ(javaCalls(JavaAdKind::Interstitial, "show"), 2u);

    // Coming back from the background while the ad is open asks for a cover again: refused.
    AdLoadingLayerBase::showLoading<AdsLoadingScene>(false, nullptr, 0);

    // The close comes on the Java thread while no frame is updated or drawn; the hand-off to
    // the engine thread still gets through.
    framesUntil(shown + 7.8);
    EXPECT_EQ(done, 0);
    EXPECT_NE(cover(), nullptr);
    EXPECT_FALSE(director->isAnimating());
    framesUntil(shown + 8.0);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(AdsManager::getInstance()->isFullScreenShowing());
    frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cover(), nullptr);
    frames(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cover(), nullptr);  // no second cover
}

TEST_F(AdsWait, TwoRequestsInOneFrameMakeOneCover) {
    startJava();
    AdLoadingLayerBase::showLoading<AdsLoadingScene>(false, nullptr, 0);
    showCover();
    frames(1);
    size_t covers = 0;
    for (Node* child : scene->getChildren()) covers += dynamic_cast<AdsLoadingScene*>(child) != nullptr;
    EXPECT_EQ(covers, 1u);
    EXPECT_EQ(javaCalls(JavaAdKind::Interstitial, "show"), 1u);
    frames(3);
    EXPECT_EQ(done, 1);
}

TEST_F(AdsWait, TheBannerIsHiddenWhileTheCoverIsUpAndBackWhenTheContinuationHasChangedTheScene) {
    startJava();
    ad(JavaAdKind::Banner).setAnswer(JavaAdAnswer::fill());
    EXPECT_TRUE(AdsManager::getInstance()->showAds(kTypeBannerAds));
    frames(1);
    ASSERT_TRUE(ad(JavaAdKind::Banner).isOnScreen());

    AdLoadingLayerBase::showLoading<AdsLoadingScene>(false, nullptr, 0);
    AdLoadingLayerBase::loadingDoneCallback = [this] {
        ++done;
        control->setNextScene(BaseScene::create(nullptr));
        control->change(false, true);
    };
    frames(1);
    ASSERT_NE(cover(), nullptr);
    EXPECT_FALSE(ad(JavaAdKind::Banner).isOnScreen());
    frames(3);  // no interstitial to show: the wait ends
    ASSERT_EQ(done, 1);
    EXPECT_EQ(cover(), nullptr);
    EXPECT_TRUE(ad(JavaAdKind::Banner).isOnScreen());
    EXPECT_NE(control->getCurentScene(), scene);  // the fade to the next screen has begun
}

// With no cover up to finish the wait, the caller's continuation still runs, once, on the next
// frame, so the screens that wait for the cover always move on.
TEST_F(AdsWait, ARefusedRequestRunsTheContinuationOnTheNextFrameOnce) {
    AdsManager::getInstance()->handleOpened(kTypeRewardedAds);
    ASSERT_TRUE(AdsManager::getInstance()->isFullScreenShowing());
    showCover();
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cover(), nullptr);
    EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback);
    frames(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cover(), nullptr);

    AdsManager::getInstance()->handleClosed(kTypeRewardedAds);
    EXPECT_FALSE(AdsManager::getInstance()->isFullScreenShowing());
    showCover();
    frames(1);
    EXPECT_NE(cover(), nullptr);
}

TEST_F(AdsWait, ACoverAskedForDuringAFadeGoesOnTheSceneTheFadeLeadsTo) {
    BaseScene* next = BaseScene::create(nullptr);
    control->setNextScene(next);
    control->change(false, true);
    frames(3);
    ASSERT_NE(h.runningScene(), next);  // the fade is running
    showCover();
    frames(1);
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->getParent(), next);
    for (int i = 0; i < 60 && h.runningScene() != next; ++i) frames(1);
    ASSERT_EQ(h.runningScene(), next);
    ASSERT_NE(cover(), nullptr);
    EXPECT_TRUE(cover()->isRunning());
    framesUntil(seconds + 5.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cover(), nullptr);
}
