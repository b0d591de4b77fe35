#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// File access for the whole engine: asset lookup along the search paths, whole-file reads,
// atomic writes and the writable directory where the game keeps its own files.
// Safe to call from any thread.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts from the defaults (tests use this).
    static void destroyInstance();

    // Relative directories are taken relative to the current directory at the time of the call.
    // An empty list means relative names resolve against the current directory.
    void setSearchPaths(const std::vector<std::string>& dirs);
    void addSearchPath(const std::string& dir, bool front = false);
    std::vector<std::string> getSearchPaths() const;  // absolute, each ending with "/"

    // The absolute path of the first existing match along the search paths; an existing
    // absolute path comes back as it is. "" and one log line when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;
    // True when the name resolves to a regular file (no log line when it does not).
    bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const;

    // Whole-file reads of an asset name or absolute path; empty on failure.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // Writes through a temporary file in the same folder and renames it over the target, so a
    // reader never sees half a file, then syncs the folder. The folder must exist. False on
    // failure, with the earlier file left as it was. Temporary files that a writer killed
    // before its rename left in the folder are removed first.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    // A file that is not there is no error.
    bool removeFile(const std::string& fullPath) const;

    // A folder that refuses writes, for tests of what the game does then: read-only (the
    // temporary file cannot be made) or full (its bytes do not fit). Tests may run as the
    // super-user, whom file permissions do not stop. None ends it.
    enum class WriteFault { None, ReadOnly, Full };
    void simulateWriteFault(const std::string& folder, WriteFault fault);

    // Always ends with "/", so that the game can append a file name directly.
    // The directory is created when it is first asked for.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

private:
    FileUtils();
    std::string resolve(const std::string& filename) const;
    bool writeBytes(const void* bytes, size_t size, const std::string& fullPath) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
    mutable bool _writableReady = false;
    std::string _faultFolder;
    WriteFault _fault = WriteFault::None;
};

}  // namespace engine
