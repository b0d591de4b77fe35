#include "frame/QkSystemFunction.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Clock.h"
#include "base/Log.h"
#include "frame/SystemFunctionManager.h"
#include "render/Image.h"

using namespace engine;

std::string QkSystemFunction::getSDCardPath() { return SystemFunctionManager::getInstance()->getSdCardPath() + "/"; }

void QkSystemFunction::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                           const std::string& filePath) {
    SystemFunctionManager::getInstance()->sendEmailAndFilePic(subject, body, filePath);
}

void QkSystemFunction::saveToAlbum(Image* image, std::function<void(bool)> done, const std::string& folder) {
    // getSDCardPath already ends with "/", so the folder path has a double slash; the file
    // system reads it as one.
    std::string directory = getSDCardPath() + "/" + folder;
    std::error_code error;
    std::filesystem::create_directory(directory, error);  // one level; one that exists is fine
    // Milliseconds in 64 bits: a 32-bit count wraps, giving negative names that repeat.
    char name[32];
    std::snprintf(name, sizeof name, "%" PRId64 ".jpg", engine::clock().now().milliseconds());
    std::string path = directory + "/" + name;
    bool saved = image && image->getData() && image->saveToFile(path);
    if (!saved) log("saveToAlbum: %s could not be written", path.c_str());
    if (done) done(saved);
    SystemFunctionManager::getInstance()->refreshDCIM(path);
}

void QkSystemFunction::showMoreGame() { SystemFunctionManager::getInstance()->showMoreGame(); }

void QkSystemFunction::showNewsBlast(int mode) {
    log("showNewsBlast %d", mode);
    SystemFunctionManager::getInstance()->newsBlast();
}

void QkSystemFunction::endSession() {
    log("endSession");
    SystemFunctionManager::getInstance()->endSession();
}

bool QkSystemFunction::isTablet() { return SystemFunctionManager::getInstance()->isTabletAvailable(); }

float QkSystemFunction::densityScale() { return SystemFunctionManager::getInstance()->densityScale(); }
