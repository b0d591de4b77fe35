#pragma once

#include <string>

#include "data/Value.h"

namespace engine {

// Reads XML property lists: dict, array, string, integer, real, true and false (date and data
// are kept as their text). Any problem — a missing file, malformed XML, a root of the wrong
// kind, an unknown element, a key without a value, a number that does not parse — gives an
// empty result and one engine log line naming the file and the problem.
class PlistReader {
public:
    // From an asset name or absolute path, through FileUtils.
    static ValueMap readMapFromFile(const std::string& path);
    static ValueVector readVectorFromFile(const std::string& path);
    // The root value as it is (a Map or a Vector); Null on failure.
    static Value readValueFromFile(const std::string& path);

    // From text in memory; `name` stands for the file in the log line.
    static ValueMap readMapFromString(const std::string& xml, const std::string& name = "<string>");
    static ValueVector readVectorFromString(const std::string& xml, const std::string& name = "<string>");
    static Value readValueFromString(const std::string& xml, const std::string& name = "<string>");
};

}  // namespace engine
