#include "data/JsonText.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the document as the library's own parser does, remembering the key being read in each
// open object, so that a number that does not fit can be named by its key.
class Builder : public DomBuilder {
public:
    explicit Builder(Json& out) : DomBuilder(out, false) {}

    bool start_object(std::size_t size) {
        _keys.emplace_back();
        return DomBuilder::start_object(size);
    }
    bool key(Json::string_t& name) {
        if (!_keys.empty()) _keys.back() = name;
        return DomBuilder::key(name);
    }
    bool end_object() {
        if (!_keys.empty()) _keys.pop_back();
        return DomBuilder::end_object();
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& problem) {
        if constexpr (std::is_same_v<Exception, nlohmann::detail::out_of_range>) {
            const std::string number = "a number out of range (" + token + ")";
            error = _keys.empty() || _keys.back().empty() ? number : "\"" + _keys.back() + "\" holds " + number;
            fault = JsonFault::Range;
        } else {
            // "[json.exception.parse_error.101] parse error at line 3, ..." without the code.
            error = problem.what();
            if (size_t end = error.find("] "); error.starts_with("[") && end != std::string::npos) error.erase(0, end + 2);
            fault = JsonFault::Syntax;
        }
        return false;
    }

    std::string error;
    JsonFault fault = JsonFault::None;

private:
    std::vector<std::string> _keys;
};

}  // namespace

JsonFault parseJsonText(const std::string& text, Json& out, std::string& error) {
    Json document;
    Builder builder(document);
    if (!Json::sax_parse(text, &builder) || builder.is_errored() || builder.fault != JsonFault::None) {
        error = builder.error.empty() ? "parse error" : builder.error;
        return builder.fault == JsonFault::None ? JsonFault::Syntax : builder.fault;
    }
    out = std::move(document);
    return JsonFault::None;
}

}  // namespace engine
