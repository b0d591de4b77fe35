#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace engine {

// The key-value settings store. It lives in the file "UserDefault.txt" in the writable
// directory, is read once when the store is first used, and is rewritten (atomically) by
// every set that changes a value, so nothing is lost when the app is killed.
// A file that cannot be read back is logged and the store starts empty.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the instance; the next getInstance() reads the file again (tests use this).
    static void destroyInstance();

    static constexpr const char* kFileName = "UserDefault.txt";

    // A missing key, or a stored text that is not of the asked kind, gives the default.
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setFloatForKey(const std::string& key, float value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Told of every read: the key, the value given (as text) and whether it was stored (false:
    // the default was given), so that the host's trace shows what the game read. Empty stops it.
    // Set it on the engine thread while nothing reads.
    using ReadObserver = std::function<void(const std::string& key, const std::string& value, bool stored)>;
    static void setReadObserver(ReadObserver observer);

    // Writes the file again; the setters already do, so this only matters after a failed write.
    bool flush();
    const std::string& getFilePath() const { return _path; }

private:
    UserDefault();
    void load();
    void set(const std::string& key, std::string value);
    bool lookup(const std::string& key, std::string& out) const;
    bool writeLocked();

    mutable std::mutex _mutex;
    std::string _path;
    std::map<std::string, std::string> _values;  // every value kept as its text
};

}  // namespace engine
