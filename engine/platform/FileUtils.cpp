/*
 * Finds files through an ordered list of search folders, reads them whole, and writes them so that
 * a reader sees either the old content or the new. Reads go through resolve, which takes the first
 * folder holding the name; writes take a full path and bypass the search. Writing fills a
 * temporary file beside the target, syncs it and renames it over the target. One mutex guards the
 * instance pointer, another the settings, and the latter is released before files are read or
 * written.
 */
#include "platform/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

FileUtils* s_instance = nullptr;
std::mutex s_instanceMutex;

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Makes one spelling per folder, so paths can be compared as strings: with /app as the working
// directory, "res", "./res" and "res/" all give "/app/res/". Symbolic links are not followed.
std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    if (ec) p = dir;
    return withSlash(p.lexically_normal().string());
}

bool exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports failure as false where the other would throw.
    return fs::exists(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new FileUtils;
    return s_instance;
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    delete s_instance;
    s_instance = nullptr;
}

FileUtils::FileUtils() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // Only the path is formed here; getWritablePath creates the folder on first use.
    _writablePath = withSlash((tmp / "frothymix").string());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::vector<std::string> paths;
    paths.reserve(dirs.size());
    // Relative folders are fixed to the working directory of this moment; a later change of it
    // does not move them.
    for (const auto& d : dirs) paths.push_back(absoluteDir(d));
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = std::move(paths);
}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::string path = absoluteDir(dir);
    std::lock_guard<std::mutex> lock(_mutex);
    // A folder already listed keeps its place, even when `front` is set.
    for (const auto& p : _searchPaths)
        if (p == path) return;
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return exists(filename) ? filename : std::string();
    // Works on a copy, so the lock is not held while the disk is searched.
    std::vector<std::string> dirs = getSearchPaths();
    if (dirs.empty()) dirs.push_back(absoluteDir("."));
    for (const auto& dir : dirs) {
        std::string candidate = (fs::path(dir) / filename).lexically_normal().string();
        if (exists(candidate)) return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string path = resolve(filename);
    if (path.empty()) log("FileUtils: file not found: \"%s\"", filename.c_str());
    return path;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = resolve(filename);
    std::error_code ec;
    // resolve also accepts folders, hence the second test. Unlike fullPathForFilename, a miss is
    // not logged.
    return !path.empty() && fs::is_regular_file(path, ec);
}

// An empty result means either an empty file or a failure; only the log tells them apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        log("FileUtils: not a file: \"%s\"", path.c_str());
        return {};
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        log("FileUtils: cannot open \"%s\"", path.c_str());
        return {};
    }
    std::vector<uint8_t> data;
    uint8_t buffer[64 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
    // Has to be asked before fclose, after which the stream may not be used. On an error the part
    // already read is dropped.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        log("FileUtils: cannot read \"%s\"", path.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

namespace {

// The process that wrote a temporary file of ours ("<name>.tmp<pid>-<n>"), or 0 when the name
// is not of that form.
long writerOf(const std::string& name) {
    // For "save.dat.tmp812-3" the mark is at 8 and the dash at 15, so the digits between give 812.
    // "save.tmp812" has no dash and gives 0.
    size_t mark = name.rfind(".tmp");
    if (mark == std::string::npos || mark == 0) return 0;
    size_t dash = name.find('-', mark + 4);
    if (dash == std::string::npos || dash == mark + 4 || dash + 1 == name.size()) return 0;
    for (size_t i = mark + 4; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
    return std::strtol(name.c_str() + mark + 4, nullptr, 10);
}

// Temporary files left by a writer that ended between its write and its rename (a process
// killed there): nothing else would ever remove them. Those of a process still running may be
// in the middle of their write and stay.
void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        long writer = writerOf(it->path().filename().string());
        // Our own files are skipped because another thread may be writing one now.
        if (writer <= 0 || writer == ::getpid()) continue;
        // Signal 0 delivers nothing and only checks that the process exists. A failure such as
        // EPERM means it is there but belongs to someone else, so only ESRCH proves it gone.
        if (::kill(static_cast<pid_t>(writer), 0) == 0 || errno != ESRCH) continue;
        // Kept apart from `ec`, which the loop tests: a file that cannot be removed must not end
        // the scan.
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

// After the rename the folder's entry is made durable as well, so that a power cut cannot
// bring the old file back or lose the new one.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {

std::string sameFolder(const std::string& folder) { return withSlash(fs::path(folder).lexically_normal().string()); }

}  // namespace

// One fault is held at a time: a new call replaces the last, and None clears it.
void FileUtils::simulateWriteFault(const std::string& folder, WriteFault fault) {
    std::lock_guard<std::mutex> lock(_mutex);
    _faultFolder = fault == WriteFault::None ? std::string() : sameFolder(folder);
    _fault = fault;
}

bool FileUtils::writeBytes(const void* bytes, size_t size, const std::string& fullPath) const {
    static std::atomic<unsigned> counter{0};
    if (fullPath.empty()) return false;
    const fs::path folder = fs::path(fullPath).parent_path();
    WriteFault fault = WriteFault::None;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // sameFolder evens out spelling, so "/a/./b" matches a fault set for "/a/b/".
        if (_fault != WriteFault::None && sameFolder(folder.string()) == _faultFolder) fault = _fault;
    }
    removeStaleTemporaries(folder);
    // The process id keeps processes apart and the counter keeps threads apart. Staying in the
    // target's folder keeps the rename within one file system.
    std::string tmp = fullPath + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::FILE* f = fault == WriteFault::ReadOnly ? nullptr : std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log("FileUtils: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    bool ok = fault != WriteFault::Full && std::fwrite(bytes, 1, size, f) == size;
    // Each call stands left of `&& ok` so that it runs even after an earlier failure; the stream
    // is closed in every case, and one failure keeps `ok` false.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // Renamed only once the data is synced, or a power cut could leave the final name on
    // incomplete content. Until here the old file is untouched.
    if (ok) ok = std::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        log("FileUtils: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeBytes(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeBytes(data.data(), data.size(), fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // Looks at a link itself, not its target, so a link to a folder is removed like a file.
    fs::file_status st = fs::symlink_status(fullPath, ec);
    // Nothing to remove counts as success.
    if (!fs::exists(st)) return true;
    if (fs::is_directory(st)) {
        log("FileUtils: cannot remove \"%s\": a directory", fullPath.c_str());
        return false;
    }
    // remove returns false without an error when the file vanished in the meantime, which is also
    // a success.
    if (!fs::remove(fullPath, ec) && ec) {
        log("FileUtils: cannot remove \"%s\": %s", fullPath.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_writableReady) {
        std::error_code ec;
        fs::create_directories(_writablePath, ec);
        if (ec) log("FileUtils: cannot create \"%s\": %s", _writablePath.c_str(), ec.message().c_str());
        // Set even when creation failed, so the attempt and its log line come once per path.
        _writableReady = true;
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::string path = absoluteDir(dir);
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = path;
    // Makes the next getWritablePath create the new folder.
    _writableReady = false;
}

}  // namespace engine
