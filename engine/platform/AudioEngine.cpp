#include "platform/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

AudioEngine* s_instance = nullptr;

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
    return "?";
}

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance = new AudioEngine;
    return s_instance;
}

void AudioEngine::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void AudioEngine::record(AudioRecord r) {
    _trace.push_back(r);
    if (_listener) _listener(r);
}

void AudioEngine::checkExists(const std::string& path) const {
    if (!FileUtils::getInstance()->isFileExist(path)) log("AudioEngine: \"%s\" not found", path.c_str());
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    checkExists(path);
    unsigned id = _nextId++;
    _playing.insert(id);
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
    _playing.erase(id);
    AudioRecord r;
    r.kind = AudioRecord::Kind::StopEffect;
    r.id = id;
    record(std::move(r));
}

void AudioEngine::stopAllEffects() {
    _playing.clear();
    AudioRecord r;
    r.kind = AudioRecord::Kind::StopAllEffects;
    record(std::move(r));
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    AudioRecord r;
    r.kind = AudioRecord::Kind::EffectsVolume;
    r.volume = _effectsVolume;
    record(std::move(r));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    checkExists(path);
    _music = Music::Playing;
    _musicPath = path;
    AudioRecord r;
    r.kind = AudioRecord::Kind::PlayMusic;
    r.path = path;
    r.loop = loop;
    r.volume = _musicVolume;
    record(std::move(r));
}

void AudioEngine::stopBackgroundMusic() {
    _music = Music::Off;
    AudioRecord r;
    r.kind = AudioRecord::Kind::StopMusic;
    r.path = _musicPath;
    record(std::move(r));
}

void AudioEngine::pauseBackgroundMusic() {
    if (_music == Music::Playing) _music = Music::Paused;
    AudioRecord r;
    r.kind = AudioRecord::Kind::PauseMusic;
    r.path = _musicPath;
    record(std::move(r));
}

void AudioEngine::resumeBackgroundMusic() {
    if (_music == Music::Paused) _music = Music::Playing;
    AudioRecord r;
    r.kind = AudioRecord::Kind::ResumeMusic;
    r.path = _musicPath;
    record(std::move(r));
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    AudioRecord r;
    r.kind = AudioRecord::Kind::MusicVolume;
    r.volume = _musicVolume;
    record(std::move(r));
}

}  // namespace engine
