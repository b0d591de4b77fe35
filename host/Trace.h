#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace host {

// The run's trace: one line per event with the game time at which it happened,
//   "   12.350  screen  HomeLayer"
// written and flushed as it goes, so a game that ends the process leaves it whole.
// Lines may come from any thread.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    void write(double gameSeconds, const char* kind, const std::string& text);

    // "   12.350  kind    text", as written.
    static std::string format(double gameSeconds, const char* kind, const std::string& text);

private:
    mutable std::mutex _mutex;
    std::FILE* _file = nullptr;
};

}  // namespace host
