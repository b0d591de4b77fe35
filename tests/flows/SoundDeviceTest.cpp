// The real game heard through the mixer (on SDL's dummy audio driver, so no device is opened):
// it plays exactly as with the silent stand-in, trace line for trace line.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FlowSupport.h"
#include "ScriptRunner.h"
#include "photo/AnimaLayer.h"
#ifdef FROTHY_SOUND
#include "platform/mixer/MixerOutput.h"
#endif

#ifdef FROTHY_SOUND
namespace {

// From start-up through the intro to the home screen and a trip to the background: every music
// change, the home screen's entrance effects, a pause and a resume.
const char* const kScript = R"(
expect screen LoadingLayer
until class=AnimaLayer 8
until class=HomeLayer 10
wait 2
background
wait 0.5
foreground
wait 1
)";
TEST(SoundDevice, TheGameThroughTheMixerLeavesTheSameTraceAsWithoutSound) {
    if (!dlsym(RTLD_DEFAULT, "android_app_init")) GTEST_SKIP() << "the game is not linked in yet";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("frothy-sound-device-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string script = (folder / "sound.txt").string();
    std::ofstream(script) << kScript;

    int opened = 0;
    auto run = [&](bool withMixer) {
        AnimaLayer::isFirt = true;  // each run starts as a new process does, with the intro
        host::SessionOptions options;
        options.outDir = (folder / "out").string();
        options.assetDir = std::string(FROTHY_BINARY_DIR) + "/assets";
        options.screenPictures = false;
        if (withMixer) {
            options.soundOutput = [&]() -> std::unique_ptr<engine::AudioOutput> {
                std::string error;
                std::unique_ptr<engine::MixerOutput> mixer = engine::MixerOutput::open(error);
                EXPECT_TRUE(mixer) << error;
                opened += mixer != nullptr;
                return mixer;
            };
        }
        std::ostringstream errors;
        EXPECT_EQ(host::runScriptFile(script, options, errors), 0) << errors.str();
        return flows::readFile(options.outDir + "/trace.txt");
    };
    const std::string heard = run(true);
    const std::string silent = run(false);
    EXPECT_EQ(opened, 1);
    for (const char* line : {"music sound/loading.mp3 loop", "pause music", "resume music",
                             "music sound/loading animation.mp3 loop", "music sound/startbg.mp3 loop"})
        EXPECT_NE(silent.find(line), std::string::npos) << line;
    EXPECT_EQ(heard.find("AudioEngine:"), std::string::npos) << heard;
    EXPECT_EQ(heard, silent);
    fs::remove_all(folder);
}

}  // namespace
#endif
