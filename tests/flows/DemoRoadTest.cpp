#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "FlowSupport.h"
#include "ScriptRunner.h"
#include "base/AutoreleasePool.h"
#include "director/View.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

namespace engine {
// Frame shapes print as 640x1136 in the test names and failures.
void PrintTo(const Size& size, std::ostream* os) { *os << size.width << "x" << size.height; }
}  // namespace engine

namespace {

#if defined(__SANITIZE_THREAD__)
// Under the thread sanitizer the game runs many times slower: the road goes as far as the
// flavour choice, which has had the intro, the photo screens and their pictures decoded ahead.
constexpr bool kWholeRoad = false;
#else
constexpr bool kWholeRoad = true;
#endif

using engine::RefPtr;
using engine::RenderTarget;
using engine::Renderer;

std::vector<host::Command> demoScript() {
    std::vector<std::string> problems;
    std::vector<host::Command> commands =
        host::parseScript(flows::readFile(std::string(FROTHY_SOURCE_DIR) + "/host/scripts/demo.txt"), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return commands;
}

// Draws the running scene again, as a frame is drawn, into `into` in `bands` bands.
void drawAgain(host::Session& session, RenderTarget* into, int bands) {
    Renderer* renderer = Renderer::getInstance();
    renderer->setBandCount(bands);
    renderer->pushTarget(into);
    renderer->clear(engine::Color4F(0, 0, 0, 0));
    if (engine::Scene* scene = session.runningScene())
        scene->visit(renderer, session.view()->getDesignToTargetTransform());
    renderer->popTarget();
    renderer->setBandCount(0);
}

// Between frames: the first frame of every screen and every 30th frame drawn again in one band
// and in eight; the two must be the same to the bit. Counts the frames compared and the
// screens whose frames differed.
struct BandCheck {
    explicit BandCheck(host::Session& s) : session(s) {}

    host::Session& session;
    size_t visits = 0;
    long frames = 0;
    int compared = 0;
    std::vector<std::string> differing;

    void afterStep(host::FrameDriver::Step step) {
        if (step != host::FrameDriver::Step::Frame) return;
        ++frames;
        const bool newScreen = session.road().size() != visits;
        visits = session.road().size();
        if (!newScreen && frames % 30 != 0) return;
        RenderTarget* screen = session.view() ? session.view()->getRenderTarget() : nullptr;
        if (!screen) return;
        RefPtr<RenderTarget> one(RenderTarget::create(screen->getWidth(), screen->getHeight()));
        RefPtr<RenderTarget> eight(RenderTarget::create(screen->getWidth(), screen->getHeight()));
        drawAgain(session, one.get(), 1);
        drawAgain(session, eight.get(), 8);
        ++compared;
        const size_t bytes = size_t(screen->getWidth()) * size_t(screen->getHeight()) * 4;
        if (std::memcmp(one->getPixels(), eight->getPixels(), bytes) != 0) {
            const std::string name = session.screenName();
            if (std::find(differing.begin(), differing.end(), name) == differing.end()) differing.push_back(name);
        }
    }
};

// The demo's road through the real game, started through its native start hook as on a
// device. Until the game is linked into this program there is no road to travel.
TEST(DemoRoad, TravelsFromStartUpToItsEndAndLeavesAPictureOfEveryScreen) {
    if (!dlsym(RTLD_DEFAULT, "android_app_init")) GTEST_SKIP() << "the game is not linked in yet";
    host::SessionOptions options;
    options.outDir = flows::freshOutDir("demo");
    options.assetDir = std::string(FROTHY_BINARY_DIR) + "/assets";
    std::ostringstream report;
    options.report = &report;
    std::vector<host::Command> commands = demoScript();
    if (!kWholeRoad) {
        auto flavours = std::find_if(commands.begin(), commands.end(),
                                     [](const host::Command& c) { return c.text == "expect screen ChooseLayer"; });
        ASSERT_NE(flavours, commands.end());
        commands.erase(flavours + 1, commands.end());
    }
    host::ScriptRunner runner(options);
    host::Command start;
    start.text = "start";
    ASSERT_TRUE(runner.run({start})) << runner.failure();
    BandCheck bands(*runner.session());
    runner.session()->driver().setStepTimer(
        [&bands](host::FrameDriver::Step step, double) { bands.afterStep(step); });
    const bool ok = runner.run(commands);
    runner.session()->driver().setStepTimer(nullptr);
    const std::string failure = runner.failure();
    runner.finish();
    engine::AutoreleasePool::getInstance()->clear();
    ASSERT_TRUE(ok) << failure << report.str();
    // Every screen of the road, drawn in bands, is the frame drawn in one.
    EXPECT_GT(bands.compared, kWholeRoad ? 100 : 20);
    EXPECT_TRUE(bands.differing.empty()) << "first differing screen: " << bands.differing.front();

    std::string trace = flows::readFile(options.outDir + "/trace.txt");
    // Started as on a device: the start hook, then the launch reads the two volumes, preloads
    // every ad kind and switches the accelerometer on, all before the first screen.
    const char* launch[] = {
        "[main] android_app_init",
        "read game_sound 1 (default)",
        "read game_music 0.8 (default)",
        "BannerAdsJni setAutoShow false",
        "BannerAdsJni preload",
        "RectAdsJni setAutoShow false",
        "RectAdsJni preload",
        "InterstitialAdsJni preload",
        "CrosspromoAdsJni preload",
        "RewardedAdsJni preload",
        "NativeBannerAdsJni preload",
        "accelerometer on, a reading every 0.100 s",
    };
    size_t firstScreen = trace.find("screen  LoadingLayer");
    for (const char* line : launch) {
        size_t at = trace.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        EXPECT_LT(at, firstScreen) << line;
    }
    EXPECT_NE(trace.find("screen  LoadingLayer"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(options.outDir + "/road.png"));
    EXPECT_TRUE(std::filesystem::exists(options.outDir + "/screens/01-LoadingLayer.png"));

    if (!kWholeRoad) return;
    // From the character screen the road makes a whole drink, screen after screen in the order
    // a player meets them, up to the closing beach scene after the drinking, whose Next starts
    // the next drink with the flavour choice.
    const char* making[] = {"ContorlLayer",     "ChooseLayer", "CutStepLayer", "AddStepLayer", "AddIceStep",
                            "DecorationLayer1", "EateLayer",   "AnimaLayer",   "ChooseLayer"};
    size_t reached = firstScreen;
    for (const char* screen : making) {
        size_t at = trace.find(std::string("screen  ") + screen, reached);
        ASSERT_NE(at, std::string::npos) << screen << " is not reached after the screen before it";
        reached = at;
    }
    // The faces fitted on the character screen (camera for character 1, album for character 2)
    // and the beach snapshot that the closing scene's share button writes.
    for (const char* file : {"/writable/myHead1.png", "/writable/myHead2.png", "/storage/shareBgCache.png"}) {
        std::error_code error;
        EXPECT_GT(std::filesystem::file_size(options.outDir + file, error), 0u) << file;
        EXPECT_FALSE(error) << file;
    }
}

// The road completes on the other frame shapes the game plays on: a taller phone, a tablet
// and a tablet of twice its pixels.
class DemoRoadShape : public testing::TestWithParam<engine::Size> {};

TEST_P(DemoRoadShape, TravelsToItsEnd) {
    if (!dlsym(RTLD_DEFAULT, "android_app_init")) GTEST_SKIP() << "the game is not linked in yet";
    const engine::Size size = GetParam();
    if (!kWholeRoad) GTEST_SKIP() << "the whole road runs in the default and address-sanitizer presets";
#if defined(__SANITIZE_ADDRESS__)
    // Five times the pixels of the design screen: minutes of compositing that the sanitizer does
    // not look into, while the same code runs under it on the other shapes.
    if (size.width * size.height > 2e6f) GTEST_SKIP() << "the largest frame runs in the default preset";
#endif
    host::SessionOptions options;
    options.outDir = flows::freshOutDir("demo-" + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
    options.assetDir = std::string(FROTHY_BINARY_DIR) + "/assets";
    options.frameSize = size;
    options.screenPictures = false;
    std::ostringstream report, errors;
    options.report = &report;
    int code = host::runScriptFile(std::string(FROTHY_SOURCE_DIR) + "/host/scripts/demo.txt", options, errors);
    EXPECT_EQ(code, 0) << errors.str() << report.str();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoRoadShape,
                         testing::Values(engine::Size(640, 1136), engine::Size(768, 1024), engine::Size(1536, 2048)),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

}  // namespace
