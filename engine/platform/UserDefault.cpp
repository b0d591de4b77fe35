/*
 * Keeps settings as a map of texts that mirrors one small text file. Construction fills the map
 * through load(); getters copy a text out under the store's lock and convert it afterwards.
 * Setters turn their value into text and hand it to set(), which rewrites the whole file when that
 * text is new. Escaping keeps separators inside keys and values from being taken for the structure
 * of the file.
 */
#include "platform/UserDefault.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

// One "key=value" line per entry under this first line; '\', '=', newline and carriage
// return are written as \\, \=, \n and \r.
constexpr const char* kHeader = "UserDefault 1";

UserDefault* s_instance = nullptr;
std::mutex s_instanceMutex;
UserDefault::ReadObserver s_readObserver;

void reportRead(const std::string& key, const std::string& value, bool stored) {
    if (s_readObserver) s_readObserver(key, value, stored);
}

std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '=': out += "\\="; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Splits one line at its first unescaped '='; false when the line is not well formed.
bool parseLine(const std::string& line, std::string& key, std::string& value) {
    // Characters go to whichever string `out` points at, so both must come in empty. For a\=b=c
    // the escaped sign joins the key, the bare one switches `out` to the value, and the result is
    // a=b and c.
    std::string* out = &key;
    bool split = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\') {
            // A backslash at the very end has nothing to escape, so the line is refused.
            if (++i == line.size()) return false;
            switch (line[i]) {
            case '\\': *out += '\\'; break;
            case '=': *out += '='; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            default: return false;
            }
        } else if (c == '=' && !split) {
            split = true;
            out = &value;
        } else if (c == '=') {
            return false;
        } else {
            *out += c;
        }
    }
    return split;
}

template <typename T>
bool parseWhole(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !s.empty();
}

std::string formatFloat(float v) {
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// A stored text as an integer; one that is no number gives the default (and clears `stored`).
int integerOf(const std::string& s, int defaultValue, bool& stored) {
    int i = 0;
    if (parseWhole(s, i)) return i;
    // A number stored as a float reads as its whole part.
    double d = 0;
    // from_chars accepts nan, which has no whole part, so it counts as not stored.
    if (!parseWhole(s, d) || std::isnan(d)) {
        stored = false;
        return defaultValue;
    }
    // Casting a double outside the range of int is undefined, so the ends are cut off first:
    // 99999999999 is too big for the int parse, arrives here as a double and gives the largest
    // int. In between, the cast drops the fraction: -3.7 gives -3.
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new UserDefault;
    return s_instance;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    delete s_instance;
    s_instance = nullptr;
}

UserDefault::UserDefault() : _path(FileUtils::getInstance()->getWritablePath() + kFileName) { load(); }

void UserDefault::load() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(_path)) return;
    std::string text = files->getStringFromFile(_path);
    // Parsed into a local map, so that a damaged line also discards the entries read before it.
    std::map<std::string, std::string> values;
    size_t lineNo = 0;
    size_t pos = 0;
    bool corrupt = false;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        if (lineNo == 1) {
            if (line != kHeader) {
                corrupt = true;
                break;
            }
            continue;
        }
        if (line.empty()) continue;
        std::string key, value;
        if (!parseLine(line, key, value)) {
            corrupt = true;
            break;
        }
        // A key that occurs twice keeps its later value.
        values[key] = value;
    }
    if (lineNo == 0) corrupt = true;
    if (corrupt) {
        log("UserDefault: \"%s\" is corrupt at line %zu; starting with no settings", _path.c_str(), lineNo);
        return;
    }
    _values = std::move(values);
}

bool UserDefault::lookup(const std::string& key, std::string& out) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return false;
    out = it->second;
    return true;
}

void UserDefault::setReadObserver(ReadObserver observer) { s_readObserver = std::move(observer); }

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    std::string s;
    float v = 0;
    bool stored = lookup(key, s) && parseWhole(s, v);
    float value = stored ? v : defaultValue;
    reportRead(key, formatFloat(value), stored);
    return value;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::string s;
    bool stored = lookup(key, s);
    int value = stored ? integerOf(s, defaultValue, stored) : defaultValue;
    reportRead(key, std::to_string(value), stored);
    return value;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::string s;
    // A value set as the integer 1 therefore reads as true, while 2 gives the default.
    bool stored = lookup(key, s) && (s == "true" || s == "1" || s == "false" || s == "0");
    bool value = stored ? (s == "true" || s == "1") : defaultValue;
    reportRead(key, value ? "true" : "false", stored);
    return value;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::string s;
    bool stored = lookup(key, s);
    std::string value = stored ? s : defaultValue;
    reportRead(key, value, stored);
    return value;
}

void UserDefault::setFloatForKey(const std::string& key, float value) { set(key, formatFloat(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, std::to_string(value)); }
void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value ? "true" : "false"); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void UserDefault::set(const std::string& key, std::string value) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    // Equal text skips the file write. After a failed write the map already holds the new value,
    // so setting it again stops here, and flush() is the way to retry.
    if (it != _values.end() && it->second == value) return;
    _values[key] = std::move(value);
    writeLocked();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    return writeLocked();
}

// The caller must hold _mutex, which is not recursive. The map is ordered, so equal settings give
// equal files.
bool UserDefault::writeLocked() {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : _values) text += escape(key) + "=" + escape(value) + "\n";
    return FileUtils::getInstance()->writeStringToFile(text, _path);
}

}  // namespace engine
