/*
 * Formats each message into a LogLine and passes it, under one lock, to stderr if echo is on and
 * then to the registered sinks in ascending id order. The sinks live in a process-wide registry.
 * LogCapture is itself a sink that stores copies of the lines until its destructor unregisters it.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct Registry {
    // Recursive because sinks run while it is held: a sink that logs on the same thread locks it
    // again instead of deadlocking.
    std::recursive_mutex mutex;
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool echo = true;
};

Registry& registry() {
    static Registry* r = new Registry;  // outlives every static that may log at exit
    return *r;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and leaves
    // `args` for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An empty message and a formatting error both end as empty text, which emit still delivers as
    // a line.
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The extra 1 admits the terminator, which lands on the string's own: "abc" has n = 3 and a
    // limit of 4.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

void emit(LogLine line) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    if (r.echo) {
        if (line.tag.empty())
            std::fprintf(stderr, "%s\n", line.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", line.tag.c_str(), line.text.c_str());
    }
    for (auto& [id, sink] : r.sinks) sink(line);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogLine line{"", LogPriority::Info, vformat(format, args)};
    va_end(args);
    emit(std::move(line));
}

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogLine line{tag ? tag : "", priority, vformat(format, args)};
    va_end(args);
    emit(std::move(line));
}

int addLogSink(LogSink sink) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // Ids count up from 1 and are not handed out again after a removal, so an old id does not hit
    // a newer sink.
    int id = r.nextId++;
    r.sinks[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.sinks.erase(id);
}

void setLogEcho(bool echo) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.echo = echo;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : _state(new State) {
    State* s = _state;
    _sink = addLogSink([s](const LogLine& line) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Must come before the delete: removal takes the registry lock, so it waits until no other
    // thread's emit is still writing into the state.
    removeLogSink(_sink);
    delete _state;
}

std::vector<LogLine> LogCapture::lines() const {
    // The copy is made under the lock, so callers can walk it while other threads keep logging.
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->lines;
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const LogLine& l : lines()) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

bool LogCapture::containsTagged(const std::string& tag, LogPriority priority, const std::string& text) const {
    for (const LogLine& l : lines())
        if (l.tag == tag && l.priority == priority && l.text == text) return true;
    return false;
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    for (const LogLine& l : lines())
        if (l.text == text) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->lines.clear();
}

}  // namespace engine
