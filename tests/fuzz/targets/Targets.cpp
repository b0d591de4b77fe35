#include "FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"png", loadPng, "", ".png", 64 * 1024},
        {"jpeg", loadJpeg, "", ".jpg", 64 * 1024},
        {"plist", loadPropertyList, "", ".plist", 16 * 1024},
        {"layout", loadLayout, "guiRes", ".json", 16 * 1024},
        {"skeleton", loadSkeleton, "", ".ExportJson", 16 * 1024},
        {"particles", loadParticles, "particle", ".plist", 16 * 1024},
        {"flavors", loadFlavors, "plist", "flavorPlist.plist", 16 * 1024},
        {"fruit", loadFruit, "plist", "fruitsPist.plist", 16 * 1024},
        {"decorations", loadDecorations, "plist", "decoration.plist", 16 * 1024},
        // The pack has no settings file: the seed is the one the store writes (tests/fuzz/seeds).
        {"settings", loadSettings, "", "UserDefault.txt", 4 * 1024},
    };
    return all;
}

}  // namespace fuzz
