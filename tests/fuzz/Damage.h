#pragma once

#include <functional>
#include <vector>
#include <regex>
#include <string>

// The ways a test damages a copy of a pack file: cut short, overwritten with zeros, or every
// number in it replaced by an extreme one.
namespace damage {

inline std::string everyNumber(const std::string& text, const char* number) {
    static const std::regex numbers(R"(-?\b[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?\b)");
    return std::regex_replace(text, numbers, number);
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
    // The loader cannot take the damaged file as it is, so it says so in the log.
    bool mustLog;
    // Numbers are replaced in text only.
    bool textOnly;
    bool cut;
};

inline const std::vector<Damage>& all() {
    static const std::vector<Damage> damages = {
        {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }, true, false, true},
        {"cut to 16 bytes", [](const std::string& s) { return s.substr(0, 16); }, true, false, true},
        {"zero-filled", [](const std::string& s) { return std::string(s.size(), '\0'); }, true, false, false},
        {"numbers too large for a double", [](const std::string& s) { return everyNumber(s, "1e309"); }, true, true,
         false},
        {"numbers in the billions", [](const std::string& s) { return everyNumber(s, "1000000000"); }, false, true,
         false},
        {"numbers at the largest int", [](const std::string& s) { return everyNumber(s, "2147483647"); }, false,
         true, false},
        {"numbers all -1", [](const std::string& s) { return everyNumber(s, "-1"); }, false, true, false},
        {"numbers all 0", [](const std::string& s) { return everyNumber(s, "0"); }, false, true, false},
        {"numbers tiny", [](const std::string& s) { return everyNumber(s, "1e-30"); }, false, true, false},
    };
    return damages;
}

// The damage of that name.
inline const Damage& named(const std::string& name) {
    for (const Damage& d : all())
        if (name == d.name) return d;
    return all().front();
}

}  // namespace damage
