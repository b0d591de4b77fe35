#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "FlowSupport.h"
#include "ScriptRunner.h"

namespace {

// The demo's road through the real game, started through its native start hook as on a
// device. Until the game is linked into this program there is no road to travel.
TEST(DemoRoad, TravelsFromStartUpToItsEndAndLeavesAPictureOfEveryScreen) {
    if (!dlsym(RTLD_DEFAULT, "android_app_init")) GTEST_SKIP() << "the game is not linked in yet";
    host::SessionOptions options;
    options.outDir = flows::freshOutDir("demo");
    options.assetDir = std::string(FROTHY_BINARY_DIR) + "/assets";
    std::ostringstream report, errors;
    options.report = &report;
    int code = host::runScriptFile(std::string(FROTHY_SOURCE_DIR) + "/host/scripts/demo.txt", options, errors);
    ASSERT_EQ(code, 0) << errors.str() << report.str();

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

}  // namespace
