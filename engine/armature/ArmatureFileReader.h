#pragma once

#include <memory>
#include <string>

#include "armature/ArmatureData.h"

namespace engine {

// Reads the text of a skeleton file (the JSON format described in assets/README.md). On any
// problem (malformed JSON, a missing key, a value of the wrong type, a value out of range such as
// a number beyond a float, an integer beyond an int or a frame rate above 1000, a bone that names
// an unknown parent, keyframes for an unknown bone or out of order) it returns nullptr and puts a
// one-line description of the first problem into `error`. Never throws.
std::shared_ptr<ArmatureData> readArmatureFile(const std::string& text, std::string& error);

}  // namespace engine
