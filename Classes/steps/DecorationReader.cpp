/*
 * Loads the plist once, on first use, and answers each question from that map. The constructor
 * caps the item counts, and after that nothing changes the records. Getters go through value(),
 * which logs what it can't find and returns null, and they turn that null into an empty or zero
 * answer. Picture texts pass through formatPath(), either for one index or, by way of pathList(),
 * for 0 up to "endIndex".
 */
#include "steps/DecorationReader.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "base/Log.h"
#include "data/PlistReader.h"
#include "frame/NodeHelper.h"

using namespace engine;

namespace {

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips at most two digits from `at`; false when a third follows (not a placeholder we fill).
bool skipShortNumber(const std::string& text, size_t& at) {
    size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    return digits <= 2;
}

}  // namespace

DecorationReader* DecorationReader::getInstance() {
    static DecorationReader instance(PlistReader::readMapFromFile(kCatalogueFile));
    return &instance;
}

DecorationReader::DecorationReader(ValueMap records) : catalogue(std::move(records)) {
    // Each item becomes a picture path and a list item; the pack has at most four per category.
    for (auto& [key, record] : catalogue) {
        if (record.getType() != Value::Type::Map) continue;
        ValueMap fields = record.asValueMap();
        auto end = fields.find("endIndex");
        // "endIndex" is the last item's number, not a count, so 99 already means 100 items and
        // stays, while 100 is lowered to 99. A category without "endIndex" is left as it is.
        if (end == fields.end() || end->second.asInt() < kMaxItems) continue;
        log("DecorationReader: %s: category \"%s\" \"endIndex\" %s gives more than %d items; using %d", kCatalogueFile,
            key.c_str(), end->second.asString().c_str(), kMaxItems, kMaxItems - 1);
        // Overwritten only after the log line, which still shows the file's own number.
        end->second = Value(kMaxItems - 1);
        record = Value(std::move(fields));
    }
}

std::string DecorationReader::formatPath(const std::string& text, int index) {
    // The text comes from a file: it is never handed to printf as a format of its own.
    std::string out;
    // Only the first integer placeholder takes the index; a later one is copied as it stands.
    bool filled = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && isFlag(text[j])) ++j;
        // Both numbers must be scanned even when the first is too long, so that j ends up behind
        // the whole placeholder.
        bool shortForm = skipShortNumber(text, j);
        if (j < text.size() && text[j] == '.') {
            ++j;
            shortForm = skipShortNumber(text, j) && shortForm;
        }
        if (!filled && shortForm && j < text.size() && (text[j] == 'd' || text[j] == 'i')) {
            // With "%02d" and index 3 this builds "%02d" and prints "03"; an 'i' is turned into
            // 'd'.
            const std::string conversion = text.substr(i, j - i) + 'd';
            // Width and precision have two digits at most, so the longest result is about 100
            // characters and fits.
            char number[128];
            std::snprintf(number, sizeof number, conversion.c_str(), index);
            out += number;
            filled = true;
            i = j + 1;
            continue;
        }
        // Not a placeholder to fill, as in "%s" or "%100d": just the '%' is copied and the scan
        // goes on with the next character.
        out += text[i++];
    }
    return out;
}

// The pointer leads into the catalogue and stays valid because the map isn't altered after
// construction.
const Value* DecorationReader::value(const std::string& key, const char* field) const {
    auto found = catalogue.find(key);
    if (found == catalogue.end()) {
        log("DecorationReader: no category \"%s\" in %s", key.c_str(), kCatalogueFile);
        return nullptr;
    }
    const ValueMap& record = found->second.asValueMap();
    auto entry = record.find(field);
    if (entry == record.end()) {
        log("DecorationReader: category \"%s\" has no \"%s\"", key.c_str(), field);
        return nullptr;
    }
    return &entry->second;
}

std::string DecorationReader::text(const std::string& key, const char* field) const {
    const Value* v = value(key, field);
    return v ? v->asString() : std::string();
}

std::vector<std::string> DecorationReader::pathList(const std::string& key, const char* field) const {
    std::vector<std::string> paths;
    const Value* end = value(key, "endIndex");
    if (!end) return paths;
    const Value* pattern = value(key, field);
    if (!pattern) return paths;
    const std::string form = pattern->asString();
    const int last = end->asInt();
    // An "endIndex" of 3 gives four paths, and a negative one gives none. The wide counter can't
    // overflow, whatever the value of last.
    for (long long i = 0; i <= last; ++i) paths.push_back(formatPath(form, static_cast<int>(i)));
    return paths;
}

std::vector<std::string> DecorationReader::getIconPath(const std::string& key) const {
    return pathList(key, "iconPath");
}

std::vector<std::string> DecorationReader::getDecPaths(const std::string& key) const {
    return pathList(key, "decPath");
}

std::string DecorationReader::getDecPath(const std::string& key, int index) const {
    const Value* pattern = value(key, "decPath");
    return pattern ? formatPath(pattern->asString(), index) : std::string();
}

std::string DecorationReader::getCategoryIcon(const std::string& key) const { return text(key, "categoryIcon"); }

std::string DecorationReader::getCategoryIcon_h(const std::string& key) const {
    return text(key, "categoryIcon_h");
}

int DecorationReader::getZorder(const std::string& key) const {
    const Value* v = value(key, "zorder");
    // A missing entry gives 0, which callers can't tell from a stored 0.
    return v ? v->asInt() : 0;
}

Vec2 DecorationReader::getPosition(const std::string& key) const {
    const Value* v = value(key, "position");
    return v ? NodeHelper::stringToPoint(v->asString(), ",") : Vec2::ZERO();
}
