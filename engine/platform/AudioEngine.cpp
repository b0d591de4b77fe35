/*
 * Turns each call into a change of the engine's own state, then a call to the output if one is
 * set, then a trace record. The state changes even with no output, so the query functions answer
 * the same with sound or without. File names go through FileUtils first, and the output receives
 * only full paths. Volumes and the suspended flag are kept here so that an output set later can be
 * brought up to date.
 */
#include "platform/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "platform/AudioOutput.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

AudioEngine* s_instance = nullptr;

// NaN needs its own case because std::clamp would return it unchanged: its comparisons with NaN
// are all false. So -0.5 gives 0, 1.7 gives 1 and NaN gives 0.
float clampVolume(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

}  // namespace

const char* toString(AudioRecord::Kind kind) {
    switch (kind) {
    case AudioRecord::Kind::PlayEffect: return "playEffect";
    case AudioRecord::Kind::StopEffect: return "stopEffect";
    case AudioRecord::Kind::StopAllEffects: return "stopAllEffects";
    case AudioRecord::Kind::EffectsVolume: return "effectsVolume";
    case AudioRecord::Kind::PlayMusic: return "playMusic";
    case AudioRecord::Kind::StopMusic: return "stopMusic";
    case AudioRecord::Kind::PauseMusic: return "pauseMusic";
    case AudioRecord::Kind::ResumeMusic: return "resumeMusic";
    case AudioRecord::Kind::MusicVolume: return "musicVolume";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance = new AudioEngine;
    return s_instance;
}

// Pointers obtained earlier from getInstance dangle after this. The next getInstance builds a new
// engine whose ids start at 1 again.
void AudioEngine::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Defined here, not in the header, because destroying the unique_ptr needs the complete
// AudioOutput, which the header only forward-declares.
AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

// The previous output is destroyed by the assignment. Effects and music already under way are not
// started again on the new one.
void AudioEngine::setOutput(std::unique_ptr<AudioOutput> output) {
    _output = std::move(output);
    if (!_output) return;
    _output->setEffectsVolume(_effectsVolume);
    _output->setMusicVolume(_musicVolume);
    // A new output has not heard of an earlier setSuspended(true), so it is told here; effects
    // started meanwhile then wait as well.
    if (_suspended) _output->pauseAllEffects();
}

void AudioEngine::setSuspended(bool suspended) {
    // Repeated calls with the same value stop here, so the output sees pause and resume strictly
    // in turn.
    if (suspended == _suspended) return;
    _suspended = suspended;
    if (!_output) return;
    if (suspended) _output->pauseAllEffects();
    else _output->resumeAllEffects();
}

void AudioEngine::record(AudioRecord r) {
    // Stored before the listener runs, so a listener that reads the trace finds the new record at
    // its end.
    _trace.push_back(r);
    if (_listener) _listener(r);
}

std::string AudioEngine::resolve(const std::string& path) const {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        log("AudioEngine: \"%s\" not found", path.c_str());
        return "";
    }
    return files->fullPathForFilename(path);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    const std::string file = resolve(path);
    unsigned id = _nextId++;
    _playing.insert(id);
    // For a missing file only this call is skipped: the id is used up and counts as playing until
    // stopped.
    if (_output && !file.empty()) _output->playEffect(id, file, loop, pitch, pan, gain);
    AudioRecord r;
    r.kind = AudioRecord::Kind::PlayEffect;
    r.path = path;
    r.id = id;
    r.loop = loop;
    r.volume = _effectsVolume;
    r.pitch = pitch;
    r.pan = pan;
    r.gain = gain;
    record(std::move(r));
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // erase returns 0 for an id that is not in the set, so the output hears of a stop once at most
    // per id.
    if (_playing.erase(id) && _output) _output->stopEffect(id);
    AudioRecord r;
    r.kind = AudioRecord::Kind::StopEffect;
    r.id = id;
    record(std::move(r));
}

void AudioEngine::stopAllEffects() {
    // The id counter is left alone, so an id from before this call is not handed out again
    // straight away.
    _playing.clear();
    if (_output) _output->stopAllEffects();
    AudioRecord r;
    r.kind = AudioRecord::Kind::StopAllEffects;
    record(std::move(r));
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    if (_output) _output->setEffectsVolume(_effectsVolume);
    AudioRecord r;
    r.kind = AudioRecord::Kind::EffectsVolume;
    r.volume = _effectsVolume;
    record(std::move(r));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const std::string file = resolve(path);
    _music = Music::Playing;
    _musicPath = path;
    if (_output) {
        // The old music has to end even though the new file is missing; the state still becomes
        // Playing, with the new path.
        if (file.empty()) _output->stopMusic();
        else _output->playMusic(file, loop);
    }
    AudioRecord r;
    r.kind = AudioRecord::Kind::PlayMusic;
    r.path = path;
    r.loop = loop;
    r.volume = _musicVolume;
    record(std::move(r));
}

void AudioEngine::stopBackgroundMusic() {
    // The path is kept, so the record below and getBackgroundMusicPath still name the music last
    // played.
    _music = Music::Off;
    if (_output) _output->stopMusic();
    AudioRecord r;
    r.kind = AudioRecord::Kind::StopMusic;
    r.path = _musicPath;
    record(std::move(r));
}

void AudioEngine::pauseBackgroundMusic() {
    // Only playing music can be paused. When it is off or already paused, the call leaves just its
    // record.
    if (_music == Music::Playing) {
        _music = Music::Paused;
        if (_output) _output->pauseMusic();
    }
    AudioRecord r;
    r.kind = AudioRecord::Kind::PauseMusic;
    r.path = _musicPath;
    record(std::move(r));
}

void AudioEngine::resumeBackgroundMusic() {
    // After a stop the state is Off, not Paused, so resuming does not bring stopped music back.
    if (_music == Music::Paused) {
        _music = Music::Playing;
        if (_output) _output->resumeMusic();
    }
    AudioRecord r;
    r.kind = AudioRecord::Kind::ResumeMusic;
    r.path = _musicPath;
    record(std::move(r));
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    if (_output) _output->setMusicVolume(_musicVolume);
    AudioRecord r;
    r.kind = AudioRecord::Kind::MusicVolume;
    r.volume = _musicVolume;
    record(std::move(r));
}

}  // namespace engine
