/*
 * Checks that AdsManager's requests reach the simulated Java ads and that their reports come back
 * on the engine thread. A test calls startJava() first, sets what a Java ad will answer, makes a
 * request and runs frame(), which moves the Java clock and then steps the engine. The fixture's
 * hooks turn each report into a text with its thread id. Advancing the Java side without a step
 * leaves reports waiting, and several tests look at the state at that point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "director/Director.h"
#include "frame/AdsManager.h"
#include "frame/QkSystemFunction.h"
#include "java/JavaSide.h"
#include "java/JavaThread.h"
#include "java/JniHelper.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Joins the two names of one kind of ad, so a loop can steer the Java side and check what the game
// side heard.
struct KindPair {
    JavaAdKind java;
    ADS_TYPE game;
};

// The order matters: the preload test walks this table to build the call log it expects, so it has
// to match the order in which preloadAllAds() takes the kinds.
constexpr KindPair kKinds[] = {
    {JavaAdKind::Banner, kTypeBannerAds},
    {JavaAdKind::Rect, kTypeRectAds},
    {JavaAdKind::Interstitial, kTypeInterstitialAds},
    {JavaAdKind::Crosspromo, kTypeCrosspromoAds},
    {JavaAdKind::Rewarded, kTypeRewardedAds},
    {JavaAdKind::Native, kTypeNativeAds},
};

// The manager's hooks, recording each event with the thread it came on.
class AdsBridge : public ::testing::Test {
protected:
    void SetUp() override {
        AdsManager* ads = AdsManager::getInstance();
        ads->reset();
        // Each hook keeps a copy of this lambda, and with it a pointer to the fixture, so the
        // hooks may fire only while the fixture lives.
        auto note = [this](std::string text) { events.push_back({std::move(text), std::this_thread::get_id()}); };
        ads->adsLoaded = [note](ADS_TYPE k) { note("loaded " + std::to_string(k)); };
        ads->adsLoadFailed = [note](ADS_TYPE k, const std::string& e) {
            note("failed " + std::to_string(k) + " " + e);
        };
        ads->adsClicked = [note](ADS_TYPE k) { note("clicked " + std::to_string(k)); };
        ads->adsOpened = [note](ADS_TYPE k) { note("opened " + std::to_string(k)); };
        ads->adsClosed = [note](ADS_TYPE k) { note("closed " + std::to_string(k)); };
        ads->adsRewarded = [note](ADS_TYPE k, const std::string& item, int amount, bool ok) {
            // For example, 5 coins granted for kind k read as "rewarded k coins 5 ok"; a refused
            // reward ends in "no".
            note("rewarded " + std::to_string(k) + " " + item + " " + std::to_string(amount) + (ok ? " ok" : " no"));
        };
    }
    void TearDown() override {
        AdsManager::getInstance()->reset();
        Director::getInstance()->reset();
        // Null if the test never started Java. The detach comes while the VM still exists, since
        // the member is destroyed after TearDown.
        if (java) java->vm().detachCurrentThread();
    }

    // The VM is registered before start(), which hands the Java objects over. Between the two
    // steps the game has a VM but no ad object to call.
    void startJava() {
        java = std::make_unique<JavaSide>();
        JniHelper::setJavaVM(java->javaVM());
        java->start();
    }
    // What the Java side has due reaches the game, then one frame runs.
    void frame() {
        // advance() takes the total time, not a step, so the sum is kept in the fixture and raised
        // here.
        java->advance(seconds += test::Harness::kFrameSeconds);
        h.step();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.text);
        return out;
    }

    struct Event {
        std::string text;
        std::thread::id thread;
    };
    test::Harness h;
    std::unique_ptr<JavaSide> java;
    std::vector<Event> events;
    double seconds = 0;
};

}  // namespace

// Takes each kind through a failed load, a successful one, a click and, for full-screen kinds, a
// showing, then compares the whole list of events in order.
TEST_F(AdsBridge, EveryKindsEventsReachTheManagerOnTheEngineThreadAsTheirOwnKind) {
    startJava();
    AdsManager* ads = AdsManager::getInstance();
    for (const KindPair& kind : kKinds) {
        SCOPED_TRACE(JavaAds::className(kind.java));
        events.clear();
        const std::string n = std::to_string(kind.game);
        java->ads(kind.java).setAnswer(JavaAdAnswer::fail("no network"));
        ads->showAds(kind.game);
        // The clock stands still here: what is already due is reported, but no engine step follows
        // to handle it.
        java->advance(seconds);
        EXPECT_TRUE(events.empty());  // reported on the Java thread, not handled there
        frame();
        // The failure left nothing loaded, so the same request now leads to a second load, which
        // succeeds.
        java->ads(kind.java).setAnswer(JavaAdAnswer::fill());
        ads->showAds(kind.game);
        frame();
        java->ads(kind.java).click();
        if (kind.java == JavaAdKind::Rewarded) java->ads(kind.java).reward("coins", 5, true);
        frame();
        // The order follows the steps above. A banner gives failed, loaded, clicked, opened,
        // closed, where the last two come from the click; a rewarded ad has its reward between
        // clicked and the opened of its later showing.
        std::vector<std::string> expected{"failed " + n + " no network", "loaded " + n, "clicked " + n};
        // A tapped banner-like ad opens its page and closes it; it is not a full-screen ad.
        if (!AdsManager::isFullScreenKind(kind.game)) expected.insert(expected.end(), {"opened " + n, "closed " + n});
        if (kind.java == JavaAdKind::Rewarded) expected.push_back("rewarded " + n + " coins 5 ok");
        if (AdsManager::isFullScreenKind(kind.game)) {
            // The earlier request only loaded the ad. Now one is ready, so the call answers true,
            // and a single frame brings both its opening and its close.
            EXPECT_TRUE(ads->showAds(kind.game));
            frame();
            expected.push_back("opened " + n);
            expected.push_back("closed " + n);
        }
        EXPECT_EQ(texts(), expected);
        for (const Event& e : events) EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.text;
    }
    EXPECT_FALSE(ads->isFullScreenShowing());
}

TEST_F(AdsBridge, TheCloseOfAFullScreenAdGetsThroughWhileTheFrameLoopIsStopped) {
    startJava();
    AdsManager* ads = AdsManager::getInstance();
    // The ad stays open for two seconds of the Java clock after it is shown, long enough to stop
    // the animation meanwhile.
    java->ads(JavaAdKind::Interstitial).setAnswer(JavaAdAnswer::open(2.0));
    ads->showAds(kTypeInterstitialAds);
    frame();
    ASSERT_TRUE(ads->showAds(kTypeInterstitialAds));
    frame();
    ASSERT_TRUE(ads->isFullScreenShowing());
    Director::getInstance()->stopAnimation();
    // Thirty frame lengths must add up to less than those two seconds, or the ad would already be
    // closed at the next check.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(java->ads(JavaAdKind::Interstitial).isOpen());
    // Until the engine thread has handled the close, the ad counts as open.
    java->advance(seconds += 2.0);
    EXPECT_FALSE(java->ads(JavaAdKind::Interstitial).isOpen());
    EXPECT_TRUE(ads->isFullScreenShowing());
    // One step is enough for the close although the animation is stopped; otherwise the manager
    // would go on believing that an ad covers the screen.
    h.step();
    EXPECT_FALSE(ads->isFullScreenShowing());
    EXPECT_EQ(texts().back(), "closed " + std::to_string(kTypeInterstitialAds));
}

TEST_F(AdsBridge, RequestsGoToEachKindsObjectAsThatKindExpects) {
    startJava();
    // Drops the calls logged during start-up, so the comparison below sees the preload calls
    // alone.
    java->callLog().clear();
    AdsManager* ads = AdsManager::getInstance();
    ads->preloadAllAds();
    std::vector<std::string> expected;
    for (const KindPair& kind : kKinds) {
        std::string cls = JavaAds::className(kind.java);
        // Only these two kinds are told not to show themselves, and that call has to come before
        // their preload.
        if (kind.game == kTypeBannerAds || kind.game == kTypeRectAds)
            expected.push_back(cls + ".setAutoShow(Z)V false");
        expected.push_back(cls + ".preload()V");
    }
    EXPECT_EQ(java->callLog().texts(), expected);

    // Full-screen kinds answer whether the ad opened and ignore placing; banner-like ones show at once.
    for (const KindPair& kind : kKinds) {
        java->callLog().clear();
        std::string cls = JavaAds::className(kind.java);
        bool fullScreen = AdsManager::isFullScreenKind(kind.game);
        EXPECT_EQ(ads->showAds(kind.game), !fullScreen) << cls;  // nothing loaded: not shown
        ads->setVisiable(kind.game, false);
        ads->removeAds(kind.game);
        std::vector<std::string> calls{cls + (fullScreen ? ".show()Z" : ".show()V")};
        // For a full-screen kind the list ends with show(): hiding and removing must cause no Java
        // call at all.
        if (!fullScreen) {
            calls.push_back(cls + ".setVisible(Z)V false");
            calls.push_back(cls + ".remove()V");
        }
        EXPECT_EQ(java->callLog().texts(), calls);
    }
    // The loop hid and removed both kinds. The banner stays unwanted, while a new request makes
    // the rect ad wanted again.
    EXPECT_FALSE(ads->isWantedVisible(kTypeBannerAds));
    ads->showAds(kTypeRectAds);
    EXPECT_TRUE(ads->isWantedVisible(kTypeRectAds));
}

TEST_F(AdsBridge, AReplacedJavaVmsObjectsAreNeverTouched) {
    startJava();
    // Taken after start-up as the baseline: a second handover that kept the old references would
    // raise the count.
    size_t globals = java->vm().globalRefCount();
    // Handed over a second time: the first reference is let go.
    java->ads(JavaAdKind::Banner).handOver();
    java->systemFunction().handOver();
    java->advance(seconds);
    EXPECT_EQ(java->vm().globalRefCount(), globals);
    // The thread leaves the old VM before that VM is destroyed.
    java->vm().detachCurrentThread();
    java.reset();

    // A new run of the game: until the new Java side hands its objects over, nothing is called.
    java = std::make_unique<JavaSide>();
    JniHelper::setJavaVM(java->javaVM());
    h.log().clear();
    AdsManager::getInstance()->showAds(kTypeBannerAds);
    // With no Java object to ask, the path falls back to the root folder.
    EXPECT_EQ(QkSystemFunction::getSDCardPath(), "/");
    EXPECT_TRUE(h.log().containsTagged("from jni", LogPriority::Error, "BannerAdsJni::show() failed!"));
    EXPECT_EQ(java->callLog().size(), 0u);
    java->start();
    AdsManager::getInstance()->showAds(kTypeBannerAds);
    EXPECT_EQ(java->callLog().count(JavaAds::className(JavaAdKind::Banner), "show"), 1u);
    // A native thread that stays attached keeps its JNI local references until they are deleted,
    // so the bridge has to leave none behind after its calls.
    EXPECT_EQ(java->vm().localRefCount(java->vm().currentEnv()), 0u);
}
