/*
 * Keeps two maps in step: full path to armature name, and armature name to data. Registering fills
 * both, removing clears both, and a file that takes over a name first drops the older path's
 * entry, so one path at most leads to each armature.
 */
#include "armature/ArmatureDataManager.h"

#include "armature/ArmatureFileReader.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

namespace {
ArmatureDataManager* s_instance = nullptr;
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_instance) s_instance = new ArmatureDataManager;
    return s_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    // Checked first: the full-path lookup would log a line of its own.
    if (!files->isFileExist(path)) {
        log("armature file \"%s\": not found", path.c_str());
        return false;
    }
    std::string fullPath = files->fullPathForFilename(path);
    // A path whose armature was taken over has no entry here, so adding it again reads the file
    // afresh and takes the name back.
    if (auto it = _fileArmature.find(fullPath); it != _fileArmature.end()) return _armatures.count(it->second) > 0;

    std::string text = files->getStringFromFile(fullPath);
    std::string error;
    std::shared_ptr<ArmatureData> data = text.empty() ? nullptr : readArmatureFile(text, error);
    if (!data) {
        log("armature file \"%s\": %s", path.c_str(), text.empty() ? "empty or unreadable" : error.c_str());
        return false;
    }
    // A file whose armature this one takes over is no longer registered.
    std::erase_if(_fileArmature, [&](const auto& entry) { return entry.second == data->name; });
    // The name has to be copied here before the next line moves the pointer away.
    _fileArmature[fullPath] = data->name;
    _armatures[data->name] = std::move(data);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) return;
    auto it = _fileArmature.find(files->fullPathForFilename(path));
    if (it == _fileArmature.end()) return;
    // The armature goes first, because its name is read through the path entry erased next.
    _armatures.erase(it->second);
    _fileArmature.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = _armatures.find(name);
    // The caller shares ownership, so the data outlives its removal or replacement in the
    // registry.
    return it == _armatures.end() ? nullptr : it->second;
}

std::vector<std::string> ArmatureDataManager::getArmatureNames() const {
    std::vector<std::string> names;
    for (const auto& [name, data] : _armatures) names.push_back(name);
    return names;
}

}  // namespace engine
