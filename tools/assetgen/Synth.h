#pragma once

#include <vector>

#include "Sound.h"

namespace assetgen {

// The sound as mono samples in -1..1 at kSampleRate; the same on every run (its noise is seeded
// from its path).
std::vector<float> synthesize(const Sound& sound);
// The samples as a mono MP3 with an encoder-delay tag, so players trim it to its exact length.
// Empty on failure.
std::vector<char> encodeMp3(const std::vector<float>& samples);

}  // namespace assetgen
