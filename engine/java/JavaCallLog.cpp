#include "java/JavaCallLog.h"

namespace engine {

std::string JavaCallRecord::text() const {
    std::string out = toNative ? "native " + method : className + "." + method;
    out += signature;
    for (size_t i = 0; i < args.size(); ++i) out += (i == 0 ? " " : ", ") + args[i];
    return out;
}

void JavaCallLog::add(JavaCallRecord record) {
    std::lock_guard<std::mutex> lock(_mutex);
    _records.push_back(std::move(record));
}

std::vector<JavaCallRecord> JavaCallLog::records() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _records;
}

std::vector<JavaCallRecord> JavaCallLog::take() {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::exchange(_records, {});
}

std::vector<std::string> JavaCallLog::texts() const {
    std::vector<std::string> out;
    for (const JavaCallRecord& r : records()) out.push_back(r.text());
    return out;
}

size_t JavaCallLog::count(const std::string& className, const std::string& method) const {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (const JavaCallRecord& r : _records) n += r.className == className && r.method == method;
    return n;
}

size_t JavaCallLog::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _records.size();
}

void JavaCallLog::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _records.clear();
}

}  // namespace engine
