#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "data/PlistReader.h"
#include "scene/ParticleSystem.h"

using namespace engine;

namespace fuzz {

// An emitter: made, run for two seconds of frames and drawn now and then.
int loadParticles(const uint8_t* data, size_t size) {
    quietEngine();
    ValueMap keys = PlistReader::readMapFromString(asText(data, size), "particle/fuzz.plist");
    if (ParticleSystem* emitter = ParticleSystem::createWithDictionary(keys, "particle/fuzz.plist")) {
        emitter->setTexture(smallTexture());
        for (int frame = 0; frame < 120; ++frame) {
            emitter->update(1.0f / 60);
            if (frame % 30 == 0) drawOnce(emitter);
        }
    }
    endFrame();
    return 0;
}

}  // namespace fuzz
