#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"

using namespace engine;

namespace fuzz {

// A skeleton file: registered, made into an armature, and every movement played for a second of
// frames, then one long frame (the game coming back from the background), then drawn.
int loadSkeleton(const uint8_t* data, size_t size) {
    quietEngine();
    ArmatureDataManager* registry = ArmatureDataManager::getInstance();
    const std::string path = writeScratch("fuzz.ExportJson", data, size);
    if (registry->addArmatureFileInfo(path)) {
        for (const std::string& name : registry->getArmatureNames()) {
            Armature* armature = Armature::create(name);
            if (!armature) continue;
            ArmatureAnimation* animation = armature->getAnimation();
            for (size_t i = 0; i < animation->getMovementCount(); ++i) {
                animation->playWithIndex(static_cast<int>(i));
                for (int frame = 0; frame < 60; ++frame) armature->update(1.0f / 60);
                armature->update(5.0f);
            }
            drawOnce(armature);
        }
    }
    registry->removeArmatureFileInfo(path);
    endFrame();
    return 0;
}

}  // namespace fuzz
