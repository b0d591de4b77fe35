/*
 * Seeds both C generators, so equal seeds repeat both sequences.
 */
#include "base/Random.h"

#include <cstdlib>

namespace engine {

void seedRandom(unsigned seed) {
    std::srand(seed);
    ::srand48(static_cast<long>(seed));
}

}  // namespace engine
