/*
 * Keeps the table of fuzz entries, built on the first call and returned by reference, so every
 * caller sees the same rows. A row joins a name and a load function to its file details and a
 * size: 65536 for the two picture entries, 16384 for the others, 4096 for settings.
 */
#include "FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"png", loadPng, "", ".png", 64 * 1024, ""},
        {"jpeg", loadJpeg, "", ".jpg", 64 * 1024, ""},
        {"plist", loadPropertyList, "", ".plist", 16 * 1024, "plist"},
        {"layout", loadLayout, "guiRes", ".json", 16 * 1024, "json"},
        {"skeleton", loadSkeleton, "", ".ExportJson", 16 * 1024, "json"},
        {"particles", loadParticles, "particle", ".plist", 16 * 1024, "plist"},
        {"flavors", loadFlavors, "plist", "flavorPlist.plist", 16 * 1024, "plist"},
        {"fruit", loadFruit, "plist", "fruitsPist.plist", 16 * 1024, "plist"},
        {"decorations", loadDecorations, "plist", "decoration.plist", 16 * 1024, "plist"},
        // The pack has no settings file: the seed is the one the store writes (tests/fuzz/seeds).
        {"settings", loadSettings, "", "UserDefault.txt", 4 * 1024, "settings"},
    };
    return all;
}

}  // namespace fuzz
