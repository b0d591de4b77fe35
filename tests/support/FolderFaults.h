#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/FileUtils.h"

namespace engine::test {

// The ways a device's folder can refuse a saved picture.
enum class FolderFault { ReadOnly, Full, Removed, ReplacedByAFile };

inline constexpr FolderFault kFolderFaults[] = {FolderFault::ReadOnly, FolderFault::Full, FolderFault::Removed,
                                                FolderFault::ReplacedByAFile};

inline const char* describe(FolderFault fault) {
    switch (fault) {
    case FolderFault::ReadOnly: return "read-only";
    case FolderFault::Full: return "full";
    case FolderFault::Removed: return "removed";
    case FolderFault::ReplacedByAFile: return "replaced by a file";
    }
    return "?";
}

// Only a folder that is still there can keep what it held.
inline bool keepsItsFiles(FolderFault fault) { return fault == FolderFault::ReadOnly || fault == FolderFault::Full; }

// Puts the fault on the folder until mendFolder.
inline void breakFolder(FolderFault fault, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    switch (fault) {
    case FolderFault::ReadOnly:
        FileUtils::getInstance()->simulateWriteFault(folder, FileUtils::WriteFault::ReadOnly);
        break;
    case FolderFault::Full:
        FileUtils::getInstance()->simulateWriteFault(folder, FileUtils::WriteFault::Full);
        break;
    case FolderFault::Removed:
        fs::remove_all(folder, ignored);
        break;
    case FolderFault::ReplacedByAFile:
        fs::remove_all(folder, ignored);
        std::ofstream(folder) << "not a folder";
        break;
    }
}

// The folder back as an empty, writable one (or as it was, for the simulated faults).
inline void mendFolder(FolderFault fault, const std::string& folder) {
    namespace fs = std::filesystem;
    FileUtils::getInstance()->simulateWriteFault(folder, FileUtils::WriteFault::None);
    if (keepsItsFiles(fault)) return;
    std::error_code ignored;
    fs::remove(folder, ignored);
    fs::create_directories(folder, ignored);
}

}  // namespace engine::test
