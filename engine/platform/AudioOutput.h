#pragma once

#include <string>

namespace engine {

// Where the audio engine's calls become sound. The engine keeps the ids, the state and the
// trace, and passes the calls on with files as full paths (an effect whose file the pack lacks
// is not passed on); an output just plays. Volumes are 0..1. Used on the engine thread only.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // `id` names the effect from now on; an effect that has finished or been stopped is forgotten,
    // and stopping it does nothing.
    virtual void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // Holds every effect where it is / lets them go on; effects started in between wait too.
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Applies at once to the effects sounding, each scaled by its own gain.
    virtual void setEffectsVolume(float volume) = 0;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
