// The game's bridge code against the JDK's Java VM with its JNI checks (-Xcheck:jni): the
// device's Java classes call the game's natives from their own thread, the game calls them
// from the engine thread. Each test runs in a process of its own (one VM per process), and
// any line of the checks fails it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScriptRunner.h"
#include "Session.h"
#include "bridge/AlumnAdapter.h"
#include "bridge/CameraHelper.h"
#include "bridge/EventMotionCotrol.h"
#include "frame/AdsManager.h"
#include "frame/QkAds.h"
#include "frame/QkSystemFunction.h"
#include "render/Image.h"
#include "support/TestFolder.h"

namespace {

using engine::JavaAdAnswer;
using engine::JavaAdKind;

// A file that can't be opened gives an empty text. A search for an expected line then fails, but a
// check that a line is absent would pass.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds the options until start() builds a session from them. A test may also hand them to the
// script runner, which needs no session of the fixture's own.
class RealJavaVm : public ::testing::Test {
protected:
    void SetUp() override {
        // Looks the symbol up in the running process, so a build without the game skips the test
        // body. TearDown still runs then, with no session to reset.
        if (!dlsym(RTLD_DEFAULT, "android_app_init")) GTEST_SKIP() << "the game is not linked in";
        options.outDir = folder.path() + "/out";
        options.assetDir = std::string(FROTHY_BINARY_DIR) + "/assets";
        options.realJavaVm = true;
        options.screenPictures = false;
    }

    // Whatever a test did, the checks said nothing.
    void TearDown() override {
        // The session goes first, so that the lines its shutdown causes are among those searched.
        session.reset();
        const char* faults[] = {"WARNING in native method", "FATAL ERROR in native method", "WARNING: JNI local refs"};
        for (const std::string& line : host::realVmOutput())
            for (const char* fault : faults) EXPECT_EQ(line.find(fault), std::string::npos) << line;
    }

    // Records a failed start with EXPECT, since ASSERT can't be used in a function that returns a
    // value. The test goes on with the session either way.
    host::Session& start() {
        session = std::make_unique<host::Session>(options);
        std::string error;
        EXPECT_TRUE(session->start(error)) << error;
        return *session;
    }

    // Reads the file afresh each time; a text taken earlier does not grow with later calls.
    std::string trace() { return readFile(options.outDir + "/trace.txt"); }

    // Declared before the session and therefore destroyed after it: the output folder outlives its
    // user.
    engine::test::TestFolder folder;
    host::SessionOptions options;
    std::unique_ptr<host::Session> session;
};

TEST_F(RealJavaVm, TravelsTheDemoRoadWithItsPicturesFromTheDevicesThread) {
    std::ostringstream errors;
    int code = host::runScriptFile(std::string(FROTHY_SOURCE_DIR) + "/host/scripts/demo.txt", options, errors);
    // Without a finished run the trace and the pictures below would only add follow-up failures.
    ASSERT_EQ(code, 0) << errors.str();
    std::string road = trace();
    // Every kind preloaded at launch and told "no fill" through its Failed native; the camera
    // and the album pictures reported through the picture natives and fitted as faces.
    for (const char* line : {"BannerAdsJni setAutoShow false", "RectAdsJni setAutoShow false",
                             "Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed \"no fill\"",
                             "Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsFailed \"no fill\"",
                             "CrosspromoAdsJni show", "com/common/camera/CameraInterface openCamera",
                             "Java_com_common_camera_CameraInterface_pictureCaptureNative true, \"",
                             "Java_com_common_alumn_AlumnAdapter_resultPath \"", "Jd_glView setMultTouch true",
                             "VbSystemFunction newsBlast", "VbSystemFunction getSdCardPath", "screen  ChooseLayer"})
        EXPECT_NE(road.find(line), std::string::npos) << line;
    for (const char* file : {"/writable/myHead1.png", "/writable/myHead2.png", "/storage/shareBgCache.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(options.outDir + file)) << file;
}

// What the ads manager and the older ads front hear, each with the thread it heard it on.
struct Heard {
    // Counts repeats, so an event reported twice fails the comparison just as a lost one does.
    std::multiset<std::string> events;
    // One entry per thread, however many events it brought.
    std::set<std::thread::id> threads;
    void note(const std::string& event) {
        events.insert(event);
        threads.insert(std::this_thread::get_id());
    }
};

// Marks its events with "older", which keeps them apart from those of the ads manager in the same
// collection. It holds only a reference, so the Heard object must live longer.
struct OlderAds : QkAdsDelegate {
    explicit OlderAds(Heard& heard) : heard(heard) {}
    void onBannerLoaded() override { heard.note("older banner loaded"); }
    void onBannerFailed(const std::string& error) override { heard.note("older banner failed " + error); }
    void onInterstitialLoaded() override { heard.note("older interstitial loaded"); }
    void onInterstitialFailed(const std::string& error) override { heard.note("older interstitial failed " + error); }
    void onInterstitialShown() override { heard.note("older interstitial shown"); }
    void onInterstitialDismissed() override { heard.note("older interstitial dismissed"); }
    Heard& heard;
};

TEST_F(RealJavaVm, EveryAdKindIsCalledAndReportsEveryEventOnTheEngineThread) {
    host::Session& s = start();
    s.mark();
    Heard heard;
    AdsManager* ads = AdsManager::getInstance();
    // Names a kind by its distance from the banner: the interstitial is "2" and the rewarded ad
    // "4" in the events expected below.
    auto name = [](ADS_TYPE kind) { return std::to_string(kind - kTypeBannerAds); };
    ads->adsLoaded = [&](ADS_TYPE k) { heard.note(name(k) + " loaded"); };
    ads->adsLoadFailed = [&](ADS_TYPE k, const std::string& e) { heard.note(name(k) + " failed " + e); };
    ads->adsClicked = [&](ADS_TYPE k) { heard.note(name(k) + " clicked"); };
    ads->adsOpened = [&](ADS_TYPE k) { heard.note(name(k) + " opened"); };
    ads->adsClosed = [&](ADS_TYPE k) { heard.note(name(k) + " closed"); };
    ads->adsRewarded = [&](ADS_TYPE k, const std::string& item, int amount, bool ok) {
        heard.note(name(k) + " rewarded " + item + " " + std::to_string(amount) + (ok ? " yes" : " no"));
    };
    const JavaAdKind kinds[] = {JavaAdKind::Banner,     JavaAdKind::Rect,     JavaAdKind::Interstitial,
                                JavaAdKind::Crosspromo, JavaAdKind::Rewarded, JavaAdKind::Native};
    // Set before the first request. An opened page closes by itself after 0.5 s, which the waits
    // of 0.6 s below outlast.
    for (JavaAdKind kind : kinds) s.java().setAdAnswer(kind, JavaAdAnswer::open(0.5));

    // Banner, rectangle and native load when shown; the full-screen kinds answer false, load,
    // then open and close.
    for (int i = 0; i < 6; ++i) {
        auto kind = static_cast<ADS_TYPE>(kTypeBannerAds + i);
        EXPECT_EQ(ads->showAds(kind), !AdsManager::isFullScreenKind(kind)) << name(kind);
    }
    // Lets the load answers arrive; after it the full-screen kinds have an ad to show and answer
    // true.
    s.step();
    for (auto kind : {kTypeInterstitialAds, kTypeCrosspromoAds, kTypeRewardedAds}) EXPECT_TRUE(ads->showAds(kind));
    for (auto kind : {kTypeBannerAds, kTypeRectAds, kTypeNativeAds}) {
        // Neither call has an event to wait for; the trace is searched for both at the end.
        ads->setVisiable(kind, false);
        ads->removeAds(kind);
    }
    s.step();
    EXPECT_TRUE(ads->isFullScreenShowing());
    s.advance(0.6);
    EXPECT_FALSE(ads->isFullScreenShowing());
    // All six kinds are tapped once. The banner, rectangle and native ads get their opened and
    // closed events from this tap, the full-screen kinds had theirs from being shown.
    for (JavaAdKind kind : kinds) s.java().clickAd(kind);
    s.advance(0.6);
    EXPECT_FALSE(ads->isFullScreenShowing());  // the pages of tapped banners are not full-screen ads
    // Text crosses the bridge as modified UTF-8, a strawberry outside the basic plane too.
    s.java().grantReward("\xF0\x9F\x8D\x93 coins", 5, true);
    s.java().setAdAnswer(JavaAdKind::Interstitial, JavaAdAnswer::fail("no network \xE7\xBD\x91"));
    // The ad loaded earlier has been used up, so this call answers false and asks for a new one,
    // which brings the "2 failed" event.
    EXPECT_FALSE(ads->showAds(kTypeInterstitialAds));

    // The older front reaches its own ads object.
    OlderAds older(heard);
    QkAds::setAdsDelegate(&older);
    s.java().setAdAnswer(JavaAdKind::Banner, JavaAdAnswer::fill());
    s.java().setAdAnswer(JavaAdKind::Interstitial, JavaAdAnswer::fill());
    QkAds::requestAds();
    QkAds::requestInterstitialAds();
    s.step();
    // Changed only after the step above has delivered the first answers, so that the older front
    // hears one success and one failure for each of its two kinds.
    s.java().setAdAnswer(JavaAdKind::Banner, JavaAdAnswer::noFill());
    s.java().setAdAnswer(JavaAdKind::Interstitial, JavaAdAnswer::fail("no network \xE7\xBD\x91"));
    QkAds::requestAds();
    QkAds::requestInterstitialAds(QkAds::kInterstitialCrosspromo);
    // A value outside the known types must not reach Java; the trace is checked for its absence
    // below.
    QkAds::requestInterstitialAds(static_cast<QkAds::InterstitialType>(7));
    QkAds::setAdsVisibility(false);
    QkAds::removeAds();
    float size[2] = {0, 0};
    QkAds::getBannerSize(size);
    EXPECT_FLOAT_EQ(size[0], 600);
    EXPECT_FLOAT_EQ(size[1], 100);
    s.step(2);
    // The delegate is a local object, so the front has to forget it before the test returns.
    QkAds::setAdsDelegate(nullptr);

    // Eight single events here and four for each of the six kinds in the loop make 32 in all.
    std::multiset<std::string> expected = {
        "older banner loaded", "older interstitial loaded", "older interstitial shown",
        "older interstitial dismissed", "older banner failed no fill",
        "older interstitial failed no network \xE7\xBD\x91",
        "4 rewarded \xF0\x9F\x8D\x93 coins 5 yes", "2 failed no network \xE7\xBD\x91"};
    for (int i = 0; i < 6; ++i) {
        std::string kind = std::to_string(i);
        expected.insert({kind + " loaded", kind + " clicked"});
        expected.insert({kind + " opened", kind + " closed"});  // shown, or its page opened by the tap
    }
    EXPECT_EQ(heard.events, expected);
    // Equal sets mean that every event came on one thread, the one running this test, although
    // Java reports from its own.
    EXPECT_EQ(heard.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    std::string calls = trace();
    for (const char* line : {"BannerAdsJni setVisible false", "NativeBannerAdsJni remove", "RewardedAdsJni show",
                             "AndroidAdManager requestInterstitialAds 1", "AndroidAdManager setAdsVisibility false",
                             "AndroidAdManager removeAds"})
        EXPECT_NE(calls.find(line), std::string::npos) << line;
    // Searches the same text in which the lines above were found, so its absence can't come from
    // an empty trace.
    EXPECT_EQ(calls.find("requestInterstitialAds 7"), std::string::npos);
    // The older front lets go of its object on the engine thread; the device keeps it.
    QkAds::destroy();
    // With the object gone the request ends in a log line instead of a Java call.
    QkAds::requestAds();
    s.step();
    EXPECT_TRUE(s.loggedSinceMark("AndroidAdManager::requestAds() failed!"));
}

TEST_F(RealJavaVm, MissingJavaMethodsTakeTheNotFoundPathsAndCallNothing) {
    host::Session& s = start();
    std::string error;
    const std::pair<const char*, const char*> missing[] = {
        {"com/common/camera/CameraInterface", "openCamera"}, {"com/common/camera/CameraInterface", "closeCamera"},
        {"com/common/camera/CameraInterface", "switchCamera"}, {"com/common/camera/CameraInterface", "capture"},
        {"com/common/alumn/AlumnAdapter", "openAlumn"},       {"com/common/jdview/Jd_glView", "setMultTouch"}};
    // Has to come before the game first uses these classes: once a class is loaded its methods
    // can't be taken away, as the end of this test shows.
    for (const auto& [className, method] : missing)
        ASSERT_TRUE(s.setJavaMethodMissing(className, method, error)) << className << " " << method << ": " << error;
    // The log and call checks below look only at what follows this mark.
    s.mark();
    CameraHelper* camera = CameraHelper::getInstance();
    camera->open();
    camera->swapFrontAndBackCameras();
    camera->capture();
    camera->close();
    AlumnAdapter::getInstance()->openAlumn();
    EventMotionCotrol::setMultTouch(true);
    s.step();
    // The game's own messages, searched for letter by letter, spelling included.
    for (const char* line : {"open : jni:此函数不存在", "swapFrontAndBackCameras : jni:此函数不存在",
                             "[from jni] JNI: capture method not exit!", "[from jni] JNI: close method not exit!",
                             "not fount======"})
        EXPECT_TRUE(s.loggedSinceMark(line)) << line;
    // The log alone would not prove that nothing was called, so the recorded Java calls are
    // checked as well.
    for (const auto& [className, method] : missing) EXPECT_FALSE(s.javaCalledSinceMark(className, method)) << method;

    // The class the game looked up is loaded now and keeps what it has; its native still
    // carries a picture from the device's thread.
    EXPECT_FALSE(s.setJavaMethodMissing("com/common/camera/CameraInterface", "pictureCaptureNative", error));
    EXPECT_NE(error.find("loaded"), std::string::npos) << error;
    s.reportCameraPicture("testphotos/landscape.jpg");
    s.step();
    EXPECT_TRUE(s.loggedSinceMark("captureEnd "));
}

// A picture whose file name has a character outside the basic plane: the Java string reaches
// the native as modified UTF-8 (the character as two surrogates), the file system wants UTF-8.
TEST_F(RealJavaVm, PicturesFromTheDevicesThreadReachTheGameUnderTheirOwnNames) {
    host::Session& s = start();
    std::string photo = folder.path() + "/\xF0\x9F\x8D\x93 photo.jpg";
    // A real picture under the unusual name: a name damaged on the way would lead to no file and
    // so to no texture.
    std::filesystem::copy_file(options.assetDir + "/testphotos/landscape.jpg", photo);
    struct Capture : CaptureCallback {
        void completeCapture(engine::Texture2D* texture) override { textures.push_back(texture); }
        void saveToAlbum(bool) override {}
        // Only counted. The pointers are not retained and are not used after the callbacks.
        std::vector<engine::Texture2D*> textures;
    } capture;
    std::vector<engine::Texture2D*> chosen;
    CameraHelper::getInstance()->open();
    CameraHelper::getInstance()->setCaptureCall(&capture);
    AlumnAdapter::getInstance()->albumCallback = [&](engine::Texture2D* texture) { chosen.push_back(texture); };
    // Both reports are made before a single step, and each must reach its own callback once,
    // without mixing camera and album.
    s.reportCameraPicture(photo);
    s.reportAlbumChoice(photo);
    s.step();
    // Both callbacks refer to local variables, so they are taken back before those go out of
    // scope.
    CameraHelper::getInstance()->setCaptureCall(nullptr);
    AlumnAdapter::getInstance()->albumCallback = nullptr;
    EXPECT_EQ(capture.textures.size(), 1u);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_NE(trace().find("pictureCaptureNative true, \"" + photo + "\""), std::string::npos);
}

TEST_F(RealJavaVm, SystemFunctionsAnswerAndTakeTheirTexts) {
    host::Session& s = start();
    s.mark();
    // The game's path ends in a slash, the session's does not.
    EXPECT_EQ(QkSystemFunction::getSDCardPath(), s.storageDir() + "/");
    EXPECT_FALSE(QkSystemFunction::isTablet());
    EXPECT_FLOAT_EQ(QkSystemFunction::densityScale(), 2.0f);

    std::string picture = options.outDir + "/attach.png";
    engine::Image* image = new engine::Image();
    // Two by two pixels of four bytes: red, green, blue and white, all opaque.
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(image->initWithRawData(rgba, 2, 2));
    ASSERT_TRUE(image->saveToFile(picture));
    QkSystemFunction::sendEmailAndFilePic("Frothy \xF0\x9F\x8D\x93", "My drink", picture);
    bool saved = false;
    // Writes to a local variable, so the answer has to come while the test still runs; it is read
    // after the step below.
    QkSystemFunction::saveToAlbum(image, [&](bool ok) { saved = ok; }, "FrothyMix");
    // Gives up the test's reference before the step, while the answer to the save may still be
    // under way.
    image->release();
    QkSystemFunction::showMoreGame();
    QkSystemFunction::showNewsBlast(0);
    QkSystemFunction::endSession();
    s.step();

    EXPECT_TRUE(saved);
    // The attachment lands in the outbox under its own file name.
    EXPECT_TRUE(std::filesystem::is_regular_file(s.storageDir() + "/outbox/attach.png"));
    std::string calls = trace();
    for (const char* line : {"sendEmailAndFilePic \"Frothy \xF0\x9F\x8D\x93\", \"My drink\", \"",
                             "refreshDCIM \"" /* the album file */, "VbSystemFunction showMoreGame",
                             "VbSystemFunction newsBlast", "the Java side ends the session"})
        EXPECT_NE(calls.find(line), std::string::npos) << line;
    // The album name passed to saveToAlbum turns up as a folder in the path handed to Java.
    EXPECT_NE(calls.find("/FrothyMix/"), std::string::npos);
}

}  // namespace
