#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "armature/ArmatureData.h"

namespace engine {

// The registry of skeletons: files are registered by path, armatures are found by the name the
// file gives them. Registration reads the file at once. Engine thread only.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    // Forgets every registered file (tests start from nothing with it).
    static void destroyInstance();

    // Reads the skeleton file (an asset name or absolute path) and registers its armature. A
    // missing or bad file is logged with one line naming it and the problem, and ignored. A file
    // already registered is not read again. An armature name registered by an earlier file is
    // taken over by the later one (the earlier file
    // counts as unregistered). True when the file's armature is registered.
    bool addArmatureFileInfo(const std::string& path);
    // Unregisters the armatures of that file. Armatures already created keep their data.
    void removeArmatureFileInfo(const std::string& path);

    // nullptr when no registered file defines that armature.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    std::vector<std::string> getArmatureNames() const;

private:
    ArmatureDataManager() = default;

    std::map<std::string, std::string> _fileArmature;  // full path → armature name
    std::map<std::string, std::shared_ptr<const ArmatureData>> _armatures;
};

}  // namespace engine
