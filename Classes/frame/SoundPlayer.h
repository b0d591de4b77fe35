#pragma once

#include <string>

#include "frame/SingleTon.h"

// The game's sound player: one-shot and looping effects at the stored effect volume, and one
// background music at the stored music volume. Reached through SingleTon<SoundPlayer>.
class SoundPlayer {
public:
    // Stored settings (floats) read by initVolume.
    static constexpr const char* kSoundKey = "game_sound";
    static constexpr const char* kMusicKey = "game_music";
    static constexpr float kDefaultSoundVolume = 1.0f;
    static constexpr float kDefaultMusicVolume = 0.8f;

    SoundPlayer() = default;

    // Reads the two volumes from the settings store; start-up calls it once.
    void initVolume();

    // Plays the file once at the effect volume.
    void playEffect(const std::string& path);
    // Plays the file looping at the effect volume; the caller keeps the id until it stops it.
    int playEffectLoop(const std::string& path);
    // Stops a looping effect and sets the caller's kept id to -1. An id of -1 (nothing playing)
    // is left alone: the engine never sees it.
    void stopEffectLoop(int& id);

    // Starts the file looping at the music volume, unless it is already the current music, which
    // then simply goes on.
    void playBackGroundMusic(const std::string& path);
    // Stops the music but keeps its path as the current one, so asking for that same music
    // again plays nothing until some other music has been played.
    void stopBackGroundMusic();

    const std::string& getMusicPath() const { return _musicPath; }
    float getSoundVolume() const { return _soundVolume; }
    float getMusicVolume() const { return _musicVolume; }

private:
    std::string _musicPath = " ";
    float _soundVolume = kDefaultSoundVolume;
    float _musicVolume = kDefaultMusicVolume;
};
