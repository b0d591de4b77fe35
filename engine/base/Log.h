#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Priorities of the tagged log, numbered as on the device.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogLine {
    std::string tag;  // empty for the engine log
    LogPriority priority = LogPriority::Info;
    std::string text;
};

// The engine log: printf-style, one line per call.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The tagged, levelled log used by the Java bridge code.
void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Every line goes to each registered sink (any thread; sinks are called under a lock).
using LogSink = std::function<void(const LogLine&)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Lines are echoed to stderr unless switched off (tests switch it off).
void setLogEcho(bool echo);

// Collects the lines logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    // True when some line's text equals `text` exactly.
    bool contains(const std::string& text) const;
    bool containsTagged(const std::string& tag, LogPriority priority, const std::string& text) const;
    size_t count(const std::string& text) const;
    void clear();

private:
    struct State;
    State* _state;
    int _sink;
};

}  // namespace engine
