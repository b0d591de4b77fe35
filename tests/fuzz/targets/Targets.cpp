#include "FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"png", loadPng, "", ".png"},
        {"jpeg", loadJpeg, "", ".jpg"},
        {"plist", loadPropertyList, "", ".plist"},
        {"layout", loadLayout, "guiRes", ".json"},
        {"skeleton", loadSkeleton, "", ".ExportJson"},
        {"particles", loadParticles, "particle", ".plist"},
        {"flavors", loadFlavors, "plist", "flavorPlist.plist"},
        {"fruit", loadFruit, "plist", "fruitsPist.plist"},
        {"decorations", loadDecorations, "plist", "decoration.plist"},
        {"settings", loadSettings, "", "UserDefault.txt"},
    };
    return all;
}

}  // namespace fuzz
