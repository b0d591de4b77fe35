#pragma once

namespace engine {

// Seeds the C library's generators behind both rand() and lrand48(), so that the game's
// two ways of drawing a random number follow one seed.
void seedRandom(unsigned seed);

}  // namespace engine
