/*
 * Turns property-list XML into a Value tree. File and string readers both end in parseBuffer,
 * which loads the XML, steps inside the plist wrapper if there is one, checks the root and lets
 * Parser walk the elements recursively. Parser reports failure by returning false and storing a
 * message, which parseBuffer logs with the source's name. A Null result therefore means a failure
 * already logged, and the map and vector readers turn it into an empty container without a second
 * line.
 */
#include "data/PlistReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

// Deeper nesting than any catalogue needs; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 200;

struct Parser {
    std::string error;

    // Keeps the first message only, and returns false so that a caller can record the problem and
    // bail out in one statement.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Joins the direct text and CDATA children, so content split by a CDATA section reads as one
    // string. Nothing is trimmed here, so blanks in strings and keys are kept.
    static std::string text(const pugi::xml_node& node) {
        std::string out;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        return out;
    }

    static std::string trimmed(const std::string& s) {
        size_t b = s.find_first_not_of(" \t\r\n");
        // All-blank text becomes empty, which both number parsers reject.
        if (b == std::string::npos) return {};
        size_t e = s.find_last_not_of(" \t\r\n");
        return s.substr(b, e - b + 1);
    }

    bool parseInteger(const pugi::xml_node& node, Value& out) {
        std::string s = trimmed(text(node));
        const char* begin = s.c_str();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise be taken for this number's.
        errno = 0;
        long long v = std::strtoll(begin, &end, 10);
        // Empty text needs its own test, because `*end` is then already the terminator. "12px"
        // stops at the p and fails.
        if (s.empty() || *end != '\0') return fail("bad <integer> \"" + s + "\"");
        // The bounds are those of int, not of long long: 2147483647 stays an Integer and
        // 2147483648 becomes a Double.
        if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            // Too big for an int: keep the number rather than wrap it.
            out = Value(std::strtod(begin, nullptr));
        } else {
            out = Value(static_cast<int>(v));
        }
        return true;
    }

    bool parseReal(const pugi::xml_node& node, Value& out) {
        std::string s = trimmed(text(node));
        const char* begin = s.c_str();
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        if (s.empty() || *end != '\0') return fail("bad <real> \"" + s + "\"");
        out = Value(v);
        return true;
    }

    bool parseDict(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap map;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            // Stray text between the entries is passed over, not reported.
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "key") != 0)
                return fail(std::string("<") + c.name() + "> without a <key> in a <dict>");
            std::string key = text(c);
            pugi::xml_node valueNode = c.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            // Two keys in a row mean that the first has no value; without this test the second key
            // would be parsed as one.
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0)
                return fail("key \"" + key + "\" has no value");
            Value v;
            if (!parseValue(valueNode, v, depth + 1)) return false;
            // A repeated key overwrites the earlier entry, so the last value wins.
            map[key] = std::move(v);
            // Moves on to the value, so that the loop's own step lands on the next key.
            c = valueNode;
        }
        out = Value(std::move(map));
        return true;
    }

    bool parseArray(const pugi::xml_node& node, Value& out, int depth) {
        ValueVector vec;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Value v;
            // One bad element fails the whole array, and through the callers the whole document;
            // `out` is set only after the last element.
            if (!parseValue(c, v, depth + 1)) return false;
            vec.push_back(std::move(v));
        }
        out = Value(std::move(vec));
        return true;
    }

    bool parseValue(const pugi::xml_node& node, Value& out, int depth) {
        // The root has depth 0 and each dict or array adds one, so an element 200 levels below it
        // is accepted and one at 201 fails. Every recursion passes through here, which makes this
        // single test enough.
        if (depth > kMaxDepth) return fail("nested too deeply");
        const char* name = node.name();
        if (!std::strcmp(name, "dict")) return parseDict(node, out, depth);
        if (!std::strcmp(name, "array")) return parseArray(node, out, depth);
        if (!std::strcmp(name, "string") || !std::strcmp(name, "date") || !std::strcmp(name, "data")) {
            out = Value(text(node));
            return true;
        }
        if (!std::strcmp(name, "integer")) return parseInteger(node, out);
        if (!std::strcmp(name, "real")) return parseReal(node, out);
        if (!std::strcmp(name, "true")) {
            out = Value(true);
            return true;
        }
        if (!std::strcmp(name, "false")) {
            out = Value(false);
            return true;
        }
        if (!std::strcmp(name, "key")) return fail("<key> outside a <dict>");
        return fail(std::string("unknown element <") + name + ">");
    }
};

// Turns the XML parser's byte offset into a line number counted from 1: an offset just past the
// second newline gives 3. The size test keeps the walk inside the buffer.
size_t lineOf(const char* data, size_t size, ptrdiff_t offset) {
    size_t line = 1;
    for (ptrdiff_t i = 0; i < offset && static_cast<size_t>(i) < size; ++i)
        if (data[i] == '\n') ++line;
    return line;
}

Value parseBuffer(const char* data, size_t size, const std::string& name) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps blank text that is an element's only content, so a string
    // holding a single space survives; the default flags alone would drop it.
    pugi::xml_parse_result result =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log("PlistReader: \"%s\": malformed XML at line %zu: %s", name.c_str(),
            lineOf(data, size, result.offset), result.description());
        return {};
    }
    // The usual files wrap the root in <plist>; a bare root element is read as well.
    pugi::xml_node root = doc.document_element();
    if (!std::strcmp(root.name(), "plist")) {
        pugi::xml_node inner = root.first_child();
        while (inner && inner.type() != pugi::node_element) inner = inner.next_sibling();
        if (!inner) {
            log("PlistReader: \"%s\": empty property list", name.c_str());
            return {};
        }
        root = inner;
    }
    // Checked before parsing, so that a successful result is a Map or a Vector. asMap and asVector
    // rely on this when they name the other kind in their messages.
    if (std::strcmp(root.name(), "dict") != 0 && std::strcmp(root.name(), "array") != 0) {
        log("PlistReader: \"%s\": root is <%s>, not a <dict> or an <array>", name.c_str(), root.name());
        return {};
    }
    Parser parser;
    Value out;
    if (!parser.parseValue(root, out, 0)) {
        log("PlistReader: \"%s\": %s", name.c_str(), parser.error.c_str());
        return {};
    }
    return out;
}

Value readFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        log("PlistReader: \"%s\": file not found", path.c_str());
        return {};
    }
    std::vector<uint8_t> data = files->getDataFromFile(path);
    // An empty buffer is reported here as a file problem, before it could show up as malformed
    // XML.
    if (data.empty()) {
        log("PlistReader: \"%s\": empty or unreadable file", path.c_str());
        return {};
    }
    return parseBuffer(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

ValueMap asMap(Value&& v, const std::string& name) {
    // Null was logged where it arose, so returning quietly keeps it to one line per problem.
    if (v.isNull()) return {};
    if (v.getType() != Value::Type::Map) {
        log("PlistReader: \"%s\": root is an <array>, expected a <dict>", name.c_str());
        return {};
    }
    // asValueMap returns a const reference, so this copies the map out of `v` for the caller.
    return v.asValueMap();
}

ValueVector asVector(Value&& v, const std::string& name) {
    if (v.isNull()) return {};
    if (v.getType() != Value::Type::Vector) {
        log("PlistReader: \"%s\": root is a <dict>, expected an <array>", name.c_str());
        return {};
    }
    return v.asValueVector();
}

}  // namespace

// An empty dict and a failure both come back as an empty map. Callers that must tell them apart
// can use readValueFromFile, which gives an empty Map for the one and Null for the other.
ValueMap PlistReader::readMapFromFile(const std::string& path) { return asMap(readFile(path), path); }
ValueVector PlistReader::readVectorFromFile(const std::string& path) { return asVector(readFile(path), path); }
Value PlistReader::readValueFromFile(const std::string& path) { return readFile(path); }

ValueMap PlistReader::readMapFromString(const std::string& xml, const std::string& name) {
    return asMap(parseBuffer(xml.data(), xml.size(), name), name);
}

ValueVector PlistReader::readVectorFromString(const std::string& xml, const std::string& name) {
    return asVector(parseBuffer(xml.data(), xml.size(), name), name);
}

Value PlistReader::readValueFromString(const std::string& xml, const std::string& name) {
    return parseBuffer(xml.data(), xml.size(), name);
}

}  // namespace engine
