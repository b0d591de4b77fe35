#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One call made to the audio engine, as the trace keeps it.
struct AudioRecord {
    enum class Kind {
        PlayEffect,
        StopEffect,
        StopAllEffects,
        EffectsVolume,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
    };
    Kind kind = Kind::PlayEffect;
    std::string path;    // effects and music played
    unsigned id = 0;     // the effect played or asked to stop
    bool loop = false;   // effects and music played
    float volume = 0;    // the volume set, or the effects / music volume in force when playing
    float pitch = 1, pan = 0, gain = 1;  // effects played
};

const char* toString(AudioRecord::Kind kind);

class AudioOutput;

// The sound player. It keeps the state the game reads and records every call, so tests and the
// host trace see what the game asked for; an output, when one is set, makes the sound (without
// one nothing is heard, and no device is opened). The trace and the state are the same either
// way: an effect, looping or not, counts as playing until it is stopped.
// Used on the engine thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Drops the instance, its state and its trace (tests use this).
    static void destroyInstance();

    // Ids count up from 1. A file missing from the asset pack is logged but still gets an id.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    // Stopping 0, an unknown or an already stopped id does nothing (beyond the trace).
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const { return _playing.count(id) != 0; }
    // Volumes are clamped to 0..1.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Playing replaces whatever music was on.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return _music == Music::Playing; }
    const std::string& getBackgroundMusicPath() const { return _musicPath; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // Takes the output over (null: silent from now on) and brings it to the current volumes.
    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* getOutput() const { return _output.get(); }
    // The application is in the background: the effects sounding hold where they are until it
    // comes back. Not a call of the game, so not in the trace; the music is the game's to pause.
    void setSuspended(bool suspended);
    bool isSuspended() const { return _suspended; }

    const std::vector<AudioRecord>& getTrace() const { return _trace; }
    void clearTrace() { _trace.clear(); }
    // Called with each record as it is made; an empty function removes the listener.
    void setListener(std::function<void(const AudioRecord&)> listener) { _listener = std::move(listener); }

private:
    AudioEngine();
    ~AudioEngine();
    void record(AudioRecord r);
    // The file's full path; "" and a log line when the pack has no such file.
    std::string resolve(const std::string& path) const;

    enum class Music { Off, Playing, Paused };

    unsigned _nextId = 1;
    std::set<unsigned> _playing;
    float _effectsVolume = 1;
    float _musicVolume = 1;
    Music _music = Music::Off;
    std::string _musicPath;
    std::vector<AudioRecord> _trace;
    std::function<void(const AudioRecord&)> _listener;
    std::unique_ptr<AudioOutput> _output;
    bool _suspended = false;
};

}  // namespace engine
