#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL's audio device, mixed on SDL's own thread: each effect on a mixer channel
// of its own (decoded once per file and kept), the music streamed from its file. The device
// and its driver are SDL's choice (SDL_AUDIODRIVER names one; "dummy" mixes into nothing).
// Faults while playing (a file that does not decode, no channel left) are logged and that sound
// stays silent. The pitch is not applied: the mixer plays every effect at its own speed.
// One at a time in a process; used on the engine thread only.
class MixerOutput : public AudioOutput {
public:
    // Opens the device; null with the reason when there is none, it is busy or cannot play MP3.
    static std::unique_ptr<MixerOutput> open(std::string& error);
    // Stops everything and closes the device.
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

    // What the mixer is doing, as the device hears it: an effect is sounding from its start until
    // it ends or is stopped (paused or not).
    bool isEffectSounding(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    bool isMusicSounding() const;
    bool isMusicPaused() const;
    // The device's rate and channels, as opened.
    int frequency() const { return _frequency; }
    int deviceChannels() const { return _deviceChannels; }

private:
    MixerOutput() = default;
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(unsigned id) const;
    int freeChannel();
    void applyVolume(int channel);

    struct Channel {
        unsigned id = 0;  // the effect last started on it; 0 for none
        float gain = 1;
    };
    std::vector<Channel> _channels;
    std::map<std::string, Mix_Chunk*> _chunks;  // null: the file does not decode
    Mix_Music* _music = nullptr;
    float _effectsVolume = 1, _musicVolume = 1;
    bool _effectsPaused = false;
    int _frequency = 0, _deviceChannels = 0;
};

}  // namespace engine
