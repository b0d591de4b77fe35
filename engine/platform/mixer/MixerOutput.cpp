/*
 * Plays effects and one piece of music through SDL_mixer. open() brings up SDL audio, the device
 * and MP3 support in that order, and the destructor shuts them down after playback has stopped.
 * playEffect() takes the decoded file from the chunk cache, picks an idle mixer channel and
 * records the effect's id and gain in the _channels entry of the same index. Stopping, volume
 * changes and queries find the effect again through that table.
 */
#include "platform/mixer/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

bool s_open = false;

// Clamps first, then scales to the mixer's 0 to 128: 0.25 gives 32 and 1.5 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::open(std::string& error) {
    if (s_open) {
        error = "the sound device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        // No object exists yet whose destructor could clean up, so a failure undoes the earlier
        // steps by hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        error = std::string("the mixer cannot play MP3: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerOutput> out(new MixerOutput);
    Uint16 format = 0;
    Mix_QuerySpec(&out->_frequency, &format, &out->_deviceChannels);
    out->_channels.resize(size_t(Mix_AllocateChannels(kFirstChannels)));
    s_open = true;
    return out;
}

MixerOutput::~MixerOutput() {
    // The mixer's thread reads chunks and music while they play, so playback stops before they are
    // freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [file, c] : _chunks)
        if (c) Mix_FreeChunk(c);
    Mix_Quit();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_open = false;
}

Mix_Chunk* MixerOutput::chunk(const std::string& file) {
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) log("AudioEngine: cannot decode \"%s\": %s", file.c_str(), Mix_GetError());
    // A failed load is kept as null, so the same file is neither tried nor logged again.
    _chunks[file] = c;
    return c;
}

// An id stays in its entry after the effect ends by itself, until the channel is reused. A hit
// therefore does not prove that the effect still sounds; the queries below ask Mix_Playing() as
// well.
int MixerOutput::channelOf(unsigned id) const {
    for (size_t c = 0; c < _channels.size(); ++c)
        if (_channels[c].id == id) return int(c);
    return -1;
}

// A channel nothing sounds on. An effect that ends frees its channel on the mixer's thread;
// nothing but this thread starts one, so a channel found free stays free until we use it.
int MixerOutput::freeChannel() {
    for (;;) {
        // A paused channel counts as playing, so paused effects keep theirs. When none is idle the
        // channels double, from 16 to 32 to 64, and the next round finds a new one; at 64 the
        // answer is -1.
        for (size_t c = 0; c < _channels.size(); ++c)
            if (!Mix_Playing(int(c))) return int(c);
        if (_channels.size() >= size_t(kMostChannels)) return -1;
        _channels.resize(size_t(Mix_AllocateChannels(int(_channels.size()) * 2)));
    }
}

void MixerOutput::applyVolume(int channel) { Mix_Volume(channel, mixVolume(_effectsVolume * _channels[size_t(channel)].gain)); }

void MixerOutput::playEffect(unsigned id, const std::string& file, bool loop, float, float pan, float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    const int channel = freeChannel();
    if (channel < 0) {
        log("AudioEngine: no mixer channel free for \"%s\"", file.c_str());
        return;
    }
    // Volume and pan are set before the effect starts, so its first samples are mixed right.
    _channels[size_t(channel)] = Channel{id, gain};
    applyVolume(channel);
    const float p = std::clamp(std::isnan(pan) ? 0.f : pan, -1.f, 1.f);
    // The far side is turned down while the near side stays full: pan 0.5 gives left 128 and right
    // 255, pan -1 gives 255 and 0.
    Mix_SetPanning(channel, Uint8(std::lround(255 * std::min(1.f, 1 - p))), Uint8(std::lround(255 * std::min(1.f, 1 + p))));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        log("AudioEngine: cannot play \"%s\": %s", file.c_str(), Mix_GetError());
        _channels[size_t(channel)].id = 0;
        return;
    }
    // pauseAllEffects() reached the channels playing at that moment, so an effect started later is
    // paused here and waits for resumeAllEffects().
    if (_effectsPaused) Mix_Pause(channel);
}

void MixerOutput::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channels[size_t(channel)].id = 0;
}

void MixerOutput::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (Channel& c : _channels) c.id = 0;
}

void MixerOutput::pauseAllEffects() {
    _effectsPaused = true;
    Mix_Pause(-1);
}

void MixerOutput::resumeAllEffects() {
    _effectsPaused = false;
    Mix_Resume(-1);
}

void MixerOutput::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (size_t c = 0; c < _channels.size(); ++c)
        if (_channels[c].id) applyVolume(int(c));
}

void MixerOutput::playMusic(const std::string& file, bool loop) {
    // The earlier music is stopped and freed even when the new file then fails to load.
    stopMusic();
    _music = Mix_LoadMUS(file.c_str());
    if (!_music) {
        log("AudioEngine: cannot decode \"%s\": %s", file.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixVolume(_musicVolume));
    if (Mix_PlayMusic(_music, loop ? -1 : 0) != 0) log("AudioEngine: cannot play \"%s\": %s", file.c_str(), Mix_GetError());
}

void MixerOutput::stopMusic() {
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
}

void MixerOutput::pauseMusic() { Mix_PauseMusic(); }
void MixerOutput::resumeMusic() { Mix_ResumeMusic(); }

void MixerOutput::setMusicVolume(float volume) {
    _musicVolume = volume;
    Mix_VolumeMusic(mixVolume(volume));
}

bool MixerOutput::isEffectSounding(unsigned id) const {
    // 0 marks an unused entry, so looking it up could match an idle channel.
    const int channel = id ? channelOf(id) : -1;
    return channel >= 0 && Mix_Playing(channel);
}

bool MixerOutput::isEffectPaused(unsigned id) const {
    const int channel = id ? channelOf(id) : -1;
    return channel >= 0 && Mix_Playing(channel) && Mix_Paused(channel);
}

bool MixerOutput::isMusicSounding() const { return _music && Mix_PlayingMusic(); }
bool MixerOutput::isMusicPaused() const { return _music && Mix_PlayingMusic() && Mix_PausedMusic(); }

}  // namespace engine
