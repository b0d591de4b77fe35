#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

using namespace engine;

namespace fuzz {

// The settings file as the store finds it at start-up: read, the volumes asked for as the sound
// player does, one value changed (which writes the file again).
int loadSettings(const uint8_t* data, size_t size) {
    quietEngine();
    // The store's folder becomes the scratch folder for good: the entries' process is their own.
    FileUtils::getInstance()->setWritablePath(scratchFolder());
    writeScratch(UserDefault::kFileName, data, size);
    UserDefault::destroyInstance();
    UserDefault* settings = UserDefault::getInstance();
    (void)settings->getFloatForKey("game_sound", 1.0f);
    (void)settings->getFloatForKey("game_music", 0.8f);
    (void)settings->getIntegerForKey("game_sound", 1);
    (void)settings->getBoolForKey("game_music", true);
    (void)settings->getStringForKey("game_sound");
    settings->setFloatForKey("game_music", 0.5f);
    UserDefault::destroyInstance();
    return 0;
}

}  // namespace fuzz
