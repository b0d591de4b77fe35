// The real mixer, on SDL's dummy audio driver (it mixes into nothing, so no sound device is
// opened). The checks look at the mixer's own state right after each call, never at how far the
// sound has got, so they do not depend on the audio thread's pace.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/mixer/MixerOutput.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

fs::path packDir() { return fs::path(FROTHY_BINARY_DIR) / "assets"; }

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        setLogEcho(false);
        ASSERT_TRUE(fs::is_directory(packDir() / "sound")) << "build the assets target";
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({packDir().string()});
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Opens the mixer and gives it to the engine.
    void openMixer() {
        std::string error;
        std::unique_ptr<MixerOutput> out = MixerOutput::open(error);
        ASSERT_TRUE(out) << error;
        mixer = out.get();
        audio->setOutput(std::move(out));
    }

    AudioEngine* audio = nullptr;
    MixerOutput* mixer = nullptr;
    LogCapture logs;
};

TEST_F(Mixer, EffectsPlayLoopPauseResumeAndStopOnTheDevice) {
    ASSERT_NO_FATAL_FAILURE(openMixer());
    audio->setEffectsVolume(0.7f);
    unsigned blender = audio->playEffect("sound/blending.mp3", true);
    unsigned water = audio->playEffect("sound/add water.mp3", true, 1, -1, 0.5f);
    audio->playEffect("sound/new/select(1).mp3");
    EXPECT_TRUE(mixer->isEffectSounding(blender));
    EXPECT_TRUE(mixer->isEffectSounding(water));

    // Away in the background the effects hold, also one started meanwhile; back, they go on.
    audio->setSuspended(true);
    unsigned cream = audio->playEffect("sound/add cream.mp3", true);
    for (unsigned id : {blender, water, cream}) EXPECT_TRUE(mixer->isEffectPaused(id)) << id;
    audio->setSuspended(false);
    for (unsigned id : {blender, water, cream}) {
        EXPECT_TRUE(mixer->isEffectSounding(id)) << id;
        EXPECT_FALSE(mixer->isEffectPaused(id)) << id;
    }

    audio->stopEffect(blender);
    EXPECT_FALSE(mixer->isEffectSounding(blender));
    EXPECT_TRUE(mixer->isEffectSounding(water));
    // Stopping again, stopping nothing and stopping an id never given touch no other effect.
    audio->stopEffect(blender);
    audio->stopEffect(0);
    audio->stopEffect(999);
    EXPECT_TRUE(mixer->isEffectSounding(water));
    EXPECT_TRUE(mixer->isEffectSounding(cream));

    audio->stopAllEffects();
    EXPECT_FALSE(mixer->isEffectSounding(water));
    EXPECT_FALSE(mixer->isEffectSounding(cream));
    EXPECT_EQ(logs.texts(), std::vector<std::string>{});
}

TEST_F(Mixer, MoreLoopsThanTheFirstChannelsAllSound) {
    ASSERT_NO_FATAL_FAILURE(openMixer());
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("sound/new/drinking.mp3", true));
    for (unsigned id : ids) EXPECT_TRUE(mixer->isEffectSounding(id)) << id;
    audio->stopEffect(ids[3]);
    unsigned next = audio->playEffect("sound/new/drinking.mp3", true);
    EXPECT_TRUE(mixer->isEffectSounding(next));
    EXPECT_FALSE(mixer->isEffectSounding(ids[3])) << "a channel taken over answers to its new effect only";
    EXPECT_EQ(logs.texts(), std::vector<std::string>{});
}

TEST_F(Mixer, MusicPlaysPausesResumesAndIsReplaced) {
    ASSERT_NO_FATAL_FAILURE(openMixer());
    audio->setBackgroundMusicVolume(0.8f);
    audio->playBackgroundMusic("sound/startbg.mp3");
    EXPECT_TRUE(mixer->isMusicSounding());
    EXPECT_FALSE(mixer->isMusicPaused());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(mixer->isMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(mixer->isMusicSounding());
    EXPECT_FALSE(mixer->isMusicPaused());

    // A pause while paused and a resume while playing change nothing.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(mixer->isMusicPaused());
    audio->pauseBackgroundMusic();
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(mixer->isMusicPaused());

    // New music replaces the paused one and plays.
    audio->playBackgroundMusic("sound/gamebg.mp3");
    EXPECT_TRUE(mixer->isMusicSounding());
    EXPECT_FALSE(mixer->isMusicPaused());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(mixer->isMusicSounding());
    audio->stopBackgroundMusic();
    // Music missing from the pack stops what played and is silent.
    audio->playBackgroundMusic("sound/gamebg.mp3");
    audio->playBackgroundMusic("sound/none.mp3");
    EXPECT_FALSE(mixer->isMusicSounding());
    EXPECT_EQ(logs.texts(), std::vector<std::string>{"AudioEngine: \"sound/none.mp3\" not found"});
}

TEST_F(Mixer, EveryPackSoundDecodesAsAnEffectAndAsMusic) {
    ASSERT_NO_FATAL_FAILURE(openMixer());
    int sounds = 0;
    for (const auto& entry : fs::recursive_directory_iterator(packDir() / "sound")) {
        if (entry.path().extension() != ".mp3") continue;
        const std::string path = fs::relative(entry.path(), packDir()).string();
        ++sounds;
        unsigned id = audio->playEffect(path, true);
        EXPECT_TRUE(mixer->isEffectSounding(id)) << path;
        audio->stopEffect(id);
        audio->playBackgroundMusic(path);
        EXPECT_TRUE(mixer->isMusicSounding()) << path;
    }
    EXPECT_GT(sounds, 0);
    EXPECT_EQ(logs.texts(), std::vector<std::string>{});
}

std::string describe(const AudioRecord& r) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %s id %u loop %d volume %.3f pitch %.2f pan %.2f gain %.2f", toString(r.kind),
                  r.path.c_str(), r.id, r.loop, r.volume, r.pitch, r.pan, r.gain);
    return text;
}

// The same calls, with the stand-in and with the mixer: the same trace, the same log, the same
// state the game reads.
TEST_F(Mixer, TheTraceIsTheSameAsWithoutADevice) {
    auto session = [&](bool withMixer) {
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
        if (withMixer) openMixer();
        logs.clear();
        audio->setEffectsVolume(0.9f);
        unsigned a = audio->playEffect("sound/cut.mp3");
        unsigned b = audio->playEffect("sound/blending.mp3", true, 1, 0.3f, 0.6f);
        audio->playEffect("sound/none.mp3");
        audio->setBackgroundMusicVolume(0.8f);
        audio->playBackgroundMusic("sound/loading.mp3");
        audio->setSuspended(true);
        audio->pauseBackgroundMusic();
        audio->setSuspended(false);
        audio->resumeBackgroundMusic();
        audio->setEffectsVolume(1.5f);
        audio->stopEffect(b);
        audio->stopEffect(b);
        audio->stopBackgroundMusic();
        audio->playBackgroundMusic("sound/loading animation.mp3", false);
        audio->stopAllEffects();
        std::vector<std::string> out;
        for (const AudioRecord& r : audio->getTrace()) out.push_back(describe(r));
        for (const std::string& line : logs.texts()) out.push_back("log " + line);
        out.push_back("state " + std::to_string(audio->isEffectPlaying(a)) + std::to_string(audio->isEffectPlaying(b)) +
                      std::to_string(audio->isBackgroundMusicPlaying()) + " " + audio->getBackgroundMusicPath());
        return out;
    };
    const std::vector<std::string> standIn = session(false);
    const std::vector<std::string> mixed = session(true);
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->isMusicSounding());
    EXPECT_EQ(mixed, standIn);
    EXPECT_GT(standIn.size(), 15u);
}

TEST(MixerOpen, ADeviceThatCannotBeOpenedGivesAReason) {
    setLogEcho(false);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(MixerOutput::open(error), nullptr);
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;

    // The mixer is one per process: a second one is refused while the first is open.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<MixerOutput> first = MixerOutput::open(error);
    ASSERT_TRUE(first) << error;
    error.clear();
    EXPECT_EQ(MixerOutput::open(error), nullptr);
    EXPECT_EQ(error, "the sound device is already open");
    first.reset();
    EXPECT_TRUE(MixerOutput::open(error)) << error;
}

}  // namespace
