/*
 * Hands playback to AudioEngine and sets the matching volume before each start. The volumes are
 * the built-in defaults until initVolume has read the stored ones, and the remembered music path
 * decides whether a music request restarts anything.
 */
#include "frame/SoundPlayer.h"

#include "platform/AudioEngine.h"
#include "platform/UserDefault.h"

using namespace engine;

void SoundPlayer::initVolume() {
    UserDefault* settings = UserDefault::getInstance();
    _soundVolume = settings->getFloatForKey(kSoundKey, kDefaultSoundVolume);
    _musicVolume = settings->getFloatForKey(kMusicKey, kDefaultMusicVolume);
}

void SoundPlayer::playEffect(const std::string& path) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(_soundVolume);
    audio->playEffect(path, false, 1, 0, 1);
}

int SoundPlayer::playEffectLoop(const std::string& path) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(_soundVolume);
    return static_cast<int>(audio->playEffect(path, true, 1, 0, 1));
}

void SoundPlayer::stopEffectLoop(int& id) {
    // Any negative id counts as nothing playing, and the reset below turns a second stop with the
    // same variable into a no-op.
    if (id < 0) return;
    AudioEngine::getInstance()->stopEffect(static_cast<unsigned>(id));
    id = -1;
}

void SoundPlayer::playBackGroundMusic(const std::string& path) {
    // The path starts out as a single space, so the first request for a real file gets past this
    // check.
    if (path == _musicPath) return;
    _musicPath = path;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->setBackgroundMusicVolume(_musicVolume);
    audio->playBackgroundMusic(path, true);
}

void SoundPlayer::stopBackGroundMusic() { AudioEngine::getInstance()->stopBackgroundMusic(); }
