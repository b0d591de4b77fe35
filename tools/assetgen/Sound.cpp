/*
 * Works out how long a sound lasts and translates the manifest's kind and note names into values,
 * reporting unknown names through the return value instead of throwing.
 */
#include "Sound.h"

#include <cmath>
#include <utility>

namespace assetgen {

double Sound::length() const {
    if (!isMusic()) return seconds;
    int beats = 0;
    // Only the melody counts, not the bass: 16 beats at tempo 120 last 8 seconds.
    for (const Note& n : notes) beats += n.beats;
    return tempo > 0 ? beats * 60 / tempo : 0;
}

bool soundKind(const std::string& name, Sound::Kind& kind) {
    static const std::pair<const char*, Sound::Kind> kinds[] = {
        {"click", Sound::Kind::Click},   {"pop", Sound::Kind::Pop},         {"blip", Sound::Kind::Blip},
        {"chime", Sound::Kind::Chime},   {"whoosh", Sound::Kind::Whoosh},   {"pour", Sound::Kind::Pour},
        {"hiss", Sound::Kind::Hiss},     {"chop", Sound::Kind::Chop},       {"whirr", Sound::Kind::Whirr},
        {"sparkle", Sound::Kind::Sparkle}, {"slurp", Sound::Kind::Slurp},   {"crunch", Sound::Kind::Crunch},
        {"shake", Sound::Kind::Shake},   {"music", Sound::Kind::Music},
    };
    // Matching is exact and case-sensitive; `kind` stays untouched when nothing matches.
    for (const auto& [n, k] : kinds)
        if (name == n) return kind = k, true;
    return false;
}

double noteFrequency(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int n = semitone[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') ++n, ++at;
    else if (name[at] == 'b') --n, ++at;
    // Exactly one octave digit, 0 to 8, must end the name.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz; Cb4 gives 59, the same as B3.
    const int midi = 12 * (name[at] - '0' + 1) + n;
    return 440 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace assetgen
