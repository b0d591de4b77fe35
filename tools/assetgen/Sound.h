#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// A note of a tune: its frequency (0 for a rest) and how many beats it lasts.
struct Note {
    double hz = 0;
    int beats = 1;
};

// A placeholder sound as the manifest describes it (see assets/README.md, "Sounds").
struct Sound {
    enum class Kind { Click, Pop, Blip, Chime, Whoosh, Pour, Hiss, Chop, Whirr, Sparkle, Slurp, Crunch, Shake, Music };
    std::string path;
    Kind kind = Kind::Click;
    double seconds = 0;      // effects: the whole length
    double pitch = 0;        // effects: the main frequency in Hz
    double to = 0;           // blip and whoosh: the frequency the sweep ends on (0: the kind's own)
    std::vector<Note> notes; // chime: the notes struck one after the other; music: the melody
    std::vector<Note> bass;  // music: the bass line, repeated under the melody
    double tempo = 0;        // music: beats per minute

    bool isMusic() const { return kind == Kind::Music; }
    // The length of the sound; music is its melody, one loop.
    double length() const;
};

// The lengths the pack's sounds keep to: effects are short, music loops a few seconds.
constexpr double kShortestEffect = 0.1, kLongestEffect = 1.5;
constexpr double kShortestMusic = 2.0, kLongestMusic = 12.0;

// The kind written in the manifest ("click", "music", …); false when there is none of that name.
bool soundKind(const std::string& name, Sound::Kind& kind);
// "A4", "C#5", "Eb3": the frequency in equal temperament; 0 when the name is not a note.
double noteFrequency(const std::string& name);

}  // namespace assetgen
