#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

enum class JsonFault {
    None,
    Syntax,  // the text is not JSON
    Range,   // a number too large for a double (1e309)
};

// Parses the JSON text of a content file (layouts, skeletons) without throwing. On failure
// `error` says what is wrong and where: "parse error at line 3, column 5: ..." for text that is
// not JSON, "\"size\" holds a number out of range (1e400)" for a number that does not fit,
// named by the key that holds it.
JsonFault parseJsonText(const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace engine
