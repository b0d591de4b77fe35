/*
 * Drives AudioEngine and checks it from three sides: the state its getters report, the trace of
 * records it keeps, and the calls it passes on to an AudioOutput. Each test starts from new
 * FileUtils and AudioEngine singletons and a folder with one effect and one music file, so ids
 * begin at 1 and the trace begins empty. The trace indexes in the assertions follow the order of
 * the engine calls in the test body, so adding or moving such a call shifts them. RecordingOutput
 * turns what reaches the output into strings, which shows where the output hears less than the
 * trace holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "base/Log.h"
#include "platform/AudioEngine.h"
#include "platform/AudioOutput.h"
#include "platform/FileUtils.h"
#include "support/TestFolder.h"

using namespace engine;
using Kind = AudioRecord::Kind;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests provoke log lines on purpose and read them through LogCapture.
        setLogEcho(false);
        // An instance left by an earlier test would carry over its search paths, ids and trace, so
        // both singletons go before anything is set up.
        FileUtils::destroyInstance();
        AudioEngine::destroyInstance();
        // Empty files are enough, because the tests look at names and resolved paths and not at
        // the sound data.
        dir.write("sound/new/next.mp3", "");
        dir.write("sound/bg.mp3", "");
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        audio = AudioEngine::getInstance();
    }
    void TearDown() override {
        // The engine goes first, while the FileUtils instance that the test configured is still
        // there.
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }

    // As a fixture member it is destroyed after TearDown, so both singletons are gone before the
    // folder object is.
    test::TestFolder dir;
    AudioEngine* audio = nullptr;
};

}  // namespace

TEST_F(AudioEngineTest, EffectsGetRisingIdsAndStopHarmlessly) {
    audio->setEffectsVolume(0.5f);
    unsigned once = audio->playEffect("sound/new/next.mp3");
    unsigned looped = audio->playEffect("sound/new/next.mp3", true, 1.2f, -0.5f, 0.7f);
    EXPECT_EQ(once, 1u);
    EXPECT_EQ(looped, 2u);
    EXPECT_TRUE(audio->isEffectPlaying(once));  // effects play until stopped

    audio->stopEffect(looped);
    // The second stop of the same id, and the stops of -1, 0 and 99, name nothing that plays. They
    // must leave the first effect playing, yet each one still adds a record.
    audio->stopEffect(looped);
    audio->stopEffect(static_cast<unsigned>(-1));
    audio->stopEffect(0);
    audio->stopEffect(99);
    EXPECT_FALSE(audio->isEffectPlaying(looped));
    EXPECT_TRUE(audio->isEffectPlaying(once));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(once));
    // Ids are not reused: 1 and 2 have both been stopped, and the next effect still gets 3.
    EXPECT_EQ(audio->playEffect("sound/new/next.mp3"), 3u);

    const auto& t = audio->getTrace();
    // One volume change, two plays, five stops, one stop of all and the last play make ten; the
    // isEffectPlaying queries leave no record.
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0].kind, Kind::EffectsVolume);
    EXPECT_FLOAT_EQ(t[0].volume, 0.5f);
    EXPECT_EQ(t[1].kind, Kind::PlayEffect);
    EXPECT_EQ(t[1].path, "sound/new/next.mp3");
    EXPECT_FALSE(t[1].loop);
    // An effect's record carries the effects volume in force when it was played, apart from the
    // effect's own gain, which t[2] shows.
    EXPECT_FLOAT_EQ(t[1].volume, 0.5f);
    EXPECT_TRUE(t[2].loop);
    EXPECT_EQ(t[2].id, 2u);
    EXPECT_FLOAT_EQ(t[2].pitch, 1.2f);
    EXPECT_FLOAT_EQ(t[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(t[2].gain, 0.7f);
    EXPECT_EQ(t[3].kind, Kind::StopEffect);
    EXPECT_EQ(t[3].id, 2u);
    // The id is recorded as the caller gave it, even though no effect has it.
    EXPECT_EQ(t[5].id, static_cast<unsigned>(-1));
    EXPECT_EQ(t[8].kind, Kind::StopAllEffects);
}

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    audio->setBackgroundMusicVolume(0.8f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();  // nothing paused: stays off
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("sound/bg.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();  // stopped music does not come back
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    const auto& t = audio->getTrace();
    // The resumes that change nothing are recorded too, at indexes 1 and 6, which puts the play at
    // 2 and the stop at 5.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[2].kind, Kind::PlayMusic);
    EXPECT_EQ(t[2].path, "sound/bg.mp3");
    // Music loops unless the caller says otherwise; the call above passed only the file name.
    EXPECT_TRUE(t[2].loop);
    EXPECT_FLOAT_EQ(t[2].volume, 0.8f);
    EXPECT_EQ(t[5].kind, Kind::StopMusic);
    // stopBackgroundMusic takes no path, so the engine fills in the file that was playing.
    EXPECT_EQ(t[5].path, "sound/bg.mp3");
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
    // Below the range gives 0 and above it gives 1, so -1 becomes 0 and 3 becomes 1. NaN compares
    // false with everything and can slip through a plain min/max clamp, so it has a row of its own
    // and must give 0.
    const struct {
        float in, out;
    } cases[] = {{0.8f, 0.8f}, {-1.f, 0.f}, {3.f, 1.f}, {std::nanf(""), 0.f}};
    for (const auto& c : cases) {
        audio->setEffectsVolume(c.in);
        audio->setBackgroundMusicVolume(c.in);
        EXPECT_EQ(audio->getEffectsVolume(), c.out) << c.in;
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.out) << c.in;
        // The last record is the music volume change, as that setter runs second; it must hold the
        // clamped value and not the input.
        EXPECT_EQ(audio->getTrace().back().volume, c.out) << c.in;
    }
}

TEST_F(AudioEngineTest, AMissingFileIsLoggedOnEveryCallButStillPlays) {
    LogCapture logs;
    unsigned a = audio->playEffect("sound/none.mp3");
    unsigned b = audio->playEffect("sound/none.mp3");
    audio->playBackgroundMusic("sound/none_bg.mp3");
    audio->playEffect("sound/new/next.mp3");
    // A name that cannot be found still uses up an id and counts as playing, so a caller sees no
    // difference apart from the log.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_TRUE(audio->isEffectPlaying(b));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(logs.count("AudioEngine: \"sound/none.mp3\" not found"), 2u);
    EXPECT_EQ(logs.count("AudioEngine: \"sound/none_bg.mp3\" not found"), 1u);
    // Two lines for the effect asked for twice and one for the music; the effect that exists adds
    // none.
    EXPECT_EQ(logs.lines().size(), 3u);
}

TEST_F(AudioEngineTest, TheListenerSeesEveryRecordAsTheTraceDoes) {
    std::vector<std::string> heard;
    // The lambda holds a reference to the local vector, so the listener has to be removed before
    // the test body ends.
    audio->setListener([&](const AudioRecord& r) { heard.push_back(std::string(toString(r.kind)) + " " + r.path); });
    unsigned id = audio->playEffect("sound/new/next.mp3", true);
    audio->stopEffect(id);
    audio->playBackgroundMusic("sound/bg.mp3");
    // From here the trace goes on alone: the stop below makes it four records long while heard
    // stays at three.
    audio->setListener(nullptr);
    audio->stopBackgroundMusic();
    // The record of a stopped effect has an empty path, hence the trailing space after
    // "stopEffect".
    EXPECT_EQ(heard, (std::vector<std::string>{"playEffect sound/new/next.mp3", "stopEffect ",
                                               "playMusic sound/bg.mp3"}));
    EXPECT_EQ(audio->getTrace().size(), 4u);
    audio->clearTrace();
    EXPECT_TRUE(audio->getTrace().empty());
}

namespace {

// An output that writes down what reaches it.
class RecordingOutput : public AudioOutput {
public:
    // Keeps only a reference, so the vector must outlive the output; the engine owns the output,
    // so the test has to detach it before the vector goes.
    explicit RecordingOutput(std::vector<std::string>& heard) : _heard(heard) {}
    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain) override {
        char text[64];
        // One decimal keeps float rounding out of the expected strings, and snprintf cuts the text
        // at the buffer's size rather than running past it.
        std::snprintf(text, sizeof text, " %s pitch %.1f pan %.1f gain %.1f", loop ? "loop" : "once", pitch, pan, gain);
        _heard.push_back("effect " + std::to_string(id) + " " + file + text);
    }
    void stopEffect(unsigned id) override { _heard.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { _heard.push_back("stop all"); }
    void pauseAllEffects() override { _heard.push_back("pause all"); }
    void resumeAllEffects() override { _heard.push_back("resume all"); }
    // The volume is written as a whole percentage, so 0.5 reads as 50; the cast drops any
    // fraction.
    void setEffectsVolume(float v) override { _heard.push_back("effects volume " + std::to_string(int(v * 100))); }
    void playMusic(const std::string& file, bool loop) override {
        _heard.push_back("music " + file + (loop ? " loop" : " once"));
    }
    void stopMusic() override { _heard.push_back("stop music"); }
    void pauseMusic() override { _heard.push_back("pause music"); }
    void resumeMusic() override { _heard.push_back("resume music"); }
    void setMusicVolume(float v) override { _heard.push_back("music volume " + std::to_string(int(v * 100))); }

private:
    std::vector<std::string>& _heard;
};

}  // namespace

TEST_F(AudioEngineTest, AnOutputHearsTheCallsThatMakeSoundWithTheFilesFullPaths) {
    audio->setEffectsVolume(0.5f);
    // Volume and suspension are set before an output exists, so the output must be told of both
    // when it is attached.
    audio->setSuspended(true);
    std::vector<std::string> heard;
    audio->setOutput(std::make_unique<RecordingOutput>(heard));
    const std::string next = FileUtils::getInstance()->fullPathForFilename("sound/new/next.mp3");
    const std::string bg = FileUtils::getInstance()->fullPathForFilename("sound/bg.mp3");
    // Starts after the two lookups above, so that only the engine calls below can add lines.
    LogCapture logs;

    audio->setSuspended(false);
    unsigned a = audio->playEffect("sound/new/next.mp3", true, 1, -0.5f, 0.3f);
    unsigned missing = audio->playEffect("sound/none.mp3");
    audio->stopEffect(a);
    audio->stopEffect(a);
    audio->stopEffect(0);
    // The engine counts the missing effect as playing, so its first stop does reach the output, as
    // "stop 2", although the output never heard it start.
    audio->stopEffect(missing);
    audio->setSuspended(true);
    // Suspending twice reaches the output as a single "pause all".
    audio->setSuspended(true);
    audio->setSuspended(false);
    audio->playBackgroundMusic("sound/bg.mp3", false);
    audio->pauseBackgroundMusic();
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->setBackgroundMusicVolume(0.8f);
    // Music is playing when the missing file is asked for, so the output hears "stop music" and no
    // new "music" line.
    audio->playBackgroundMusic("sound/none_bg.mp3");
    audio->stopAllEffects();

    EXPECT_EQ(heard, (std::vector<std::string>{
                         // Taking over: the volumes in force, and held while in the background.
                         "effects volume 50", "music volume 100", "pause all",
                         "resume all",
                         // A file the pack lacks is not played, though the game has its id; a
                         // second stop and a stop of 0 go no further.
                         "effect 1 " + next + " loop pitch 1.0 pan -0.5 gain 0.3",
                         "stop 1",
                         "stop 2",
                         "pause all",
                         "resume all",
                         // Pausing paused music or resuming playing music changes nothing; music
                         // the pack lacks stops what played.
                         "music " + bg + " once",
                         "pause music",
                         "resume music",
                         "music volume 80",
                         "stop music",
                         "stop all",
                     }));
    EXPECT_EQ(missing, 2u);
    EXPECT_EQ(logs.lines().size(), 2u);
    // The four setSuspended calls and the setOutput call leave no record. That heard also has 15
    // entries is a coincidence: the two lists differ in content.
    EXPECT_EQ(audio->getTrace().size(), 15u) << "every call of the game is traced, the background not";

    // Detaching also ends the engine's hold on the local vector before it goes out of scope; the
    // play after it must leave heard as it was.
    audio->setOutput(nullptr);
    audio->playEffect("sound/new/next.mp3");
    EXPECT_EQ(heard.size(), 15u);
}
