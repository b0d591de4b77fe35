#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One call across the bridge: the game calling a Java method, or the Java side calling one of
// the game's native entry points.
struct JavaCallRecord {
    bool toNative = false;
    std::string className;  // slash form; empty for a native entry point
    std::string method;     // the method's name, or the native's symbol
    std::string signature;
    std::vector<std::string> args;  // rendered: true/false, numbers, "quoted text", null

    // "com/common/jdview/Jd_glView.setMultTouch(Z)V true", "native Java_..._resultPath(...)V "/a.png""
    std::string text() const;
};

// Every call in the order made, from any thread.
class JavaCallLog {
public:
    void add(JavaCallRecord record);
    std::vector<JavaCallRecord> records() const;
    // Hands the calls over and forgets them, so a host can turn each one into its trace once.
    std::vector<JavaCallRecord> take();
    std::vector<std::string> texts() const;
    size_t count(const std::string& className, const std::string& method) const;
    size_t size() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<JavaCallRecord> _records;
};

}  // namespace engine
