/*
 * Reads the fruit catalogue, limits its coordinates and fruit counts once in the constructor, and
 * turns the stored text into points on each query. Points stay in the catalogue as text: the
 * constructor parses them, clamps them and writes changed ones back through pointText and
 * pointsText, in a form the getters must be able to parse again. All getters go through
 * recordValue and fall back to an empty result when it finds nothing. Nothing changes after
 * construction.
 */
#include "steps/Fruit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/Log.h"
#include "data/PlistReader.h"
#include "frame/NodeHelper.h"

using namespace engine;

const std::string FruitType::typeStrawberry = "strawberry";
const std::string FruitType::typebanana = "banana";
const std::string FruitType::typeApple = "apple";

Fruit* Fruit::getInstance() {
    static Fruit instance(PlistReader::readMapFromFile(kCatalogueFile));
    return &instance;
}

namespace {

// Points are design points on or near the 640 × 960 screen, as all of the pack's are.
constexpr float kMaxCoordinate = 10000;

// Gives "320,480.5" for the point (320, 480.5). %g keeps six significant digits, so 123.4567 is
// written as 123.457; two such numbers fit the buffer easily.
std::string pointText(const Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", double(p.x), double(p.y));
    return text;
}

std::string pointsText(const std::vector<Vec2>& points) {
    std::string text;
    // The separator goes in front of each point but the first, so (10, 20) and (30, 40) give
    // "10,20;30,40" and an empty list gives "".
    for (const Vec2& p : points) text += (text.empty() ? "" : ";") + pointText(p);
    return text;
}

// Clamps every coordinate into the limit (one that is no number becomes 0); true when any was not.
bool bound(std::vector<Vec2>& points) {
    bool changed = false;
    for (Vec2& p : points) {
        for (float* v : {&p.x, &p.y}) {
            float kept = std::isnan(*v) ? 0 : std::clamp(*v, -kMaxCoordinate, kMaxCoordinate);
            // NaN compares unequal to everything, so a coordinate replaced by 0 for that reason
            // counts as changed too. The point (-12000, 50) becomes (-10000, 50) and is reported.
            changed = changed || kept != *v;
            *v = kept;
        }
    }
    return changed;
}

}  // namespace

Fruit::Fruit(ValueMap records) : catalogue(std::move(records)) {
    // The screen puts one fruit per desk point and cuts along the lines; points far off the
    // screen and fruit by the hundred are clamped here, once, with a line naming the key.
    for (auto& [name, record] : catalogue) {
        if (record.getType() != Value::Type::Map) continue;
        // A plain reference for the lambda below, since a structured binding cannot be captured
        // before C++20.
        const std::string& kind = name;
        ValueMap fields = record.asValueMap();
        bool changed = false;
        // Logging and marking the record as changed go together, so whatever is reported is also
        // written back.
        auto report = [&](const char* key, const std::string& what) {
            log("Fruit: %s: record \"%s\" \"%s\" %s", kCatalogueFile, kind.c_str(), key, what.c_str());
            changed = true;
        };
        const char* kBeyond = "has a point beyond the screen's surroundings; clamped";
        if (auto desk = fields.find("ondeskPos"); desk != fields.end()) {
            std::vector<Vec2> points = NodeHelper::stringToPoints(desk->second.asString());
            // Runs before the list is cut to length, so a far point among the dropped ones is
            // reported as well: 25 points with the last at x = 12000 give both messages.
            bool far = bound(points);
            if (points.size() > size_t(kMaxFruits)) {
                report("ondeskPos", "has " + std::to_string(points.size()) + " points, more fruit than " +
                                        std::to_string(kMaxFruits) + "; the first are kept");
                points.resize(size_t(kMaxFruits));
            }
            if (far) report("ondeskPos", kBeyond);
            // At this point only the desk points can have set the flag. Placed after another
            // block, this test would also rewrite desk text that needed no change.
            if (changed) desk->second = Value(pointsText(points));
        }
        if (auto board = fields.find("onBoardPos"); board != fields.end()) {
            // A list of one, so that the same clamping serves a single point.
            std::vector<Vec2> point{NodeHelper::stringToPoint(board->second.asString(), ",")};
            if (bound(point)) {
                report("onBoardPos", kBeyond);
                board->second = Value(pointText(point[0]));
            }
        }
        if (auto cuts = fields.find("cutPos"); cuts != fields.end() && cuts->second.getType() == Value::Type::Vector) {
            ValueVector lines = cuts->second.asValueVector();
            bool far = false;
            for (Value& line : lines) {
                std::vector<Vec2> points = NodeHelper::stringToPoints(line.asString());
                if (bound(points)) {
                    far = true;
                    // Only a line with a clamped point is rewritten; the others keep their exact
                    // text. However many lines are affected, the record gets one message.
                    line = Value(pointsText(points));
                }
            }
            if (far) {
                report("cutPos", kBeyond);
                cuts->second = Value(std::move(lines));
            }
        }
        // Everything above worked on a copy of the fields; without this step the clamped values
        // would be lost.
        if (changed) record = Value(std::move(fields));
    }
}

const Value* Fruit::recordValue(const std::string& kind, const char* key) const {
    auto found = catalogue.find(kind);
    if (found == catalogue.end()) {
        log("Fruit: no record \"%s\" in %s", kind.c_str(), kCatalogueFile);
        return nullptr;
    }
    const ValueMap& fields = found->second.asValueMap();
    auto field = fields.find(key);
    if (field == fields.end()) {
        log("Fruit: record \"%s\" has no \"%s\"", kind.c_str(), key);
        return nullptr;
    }
    return &field->second;
}

// The list is empty when the kind or the key is missing, and FruitSprite::create answers such a
// list with nullptr.
std::vector<std::string> Fruit::getFruitPath(const std::string& kind) const {
    std::vector<std::string> paths;
    if (const Value* value = recordValue(kind, "cutPath")) {
        for (const Value& element : value->asValueVector()) paths.push_back(element.asString());
    }
    return paths;
}

std::vector<Vec2> Fruit::getOndeskPos(const std::string& kind) const {
    const Value* value = recordValue(kind, "ondeskPos");
    return value ? NodeHelper::stringToPoints(value->asString()) : std::vector<Vec2>();
}

// A missing value reads as (0, 0), which the caller cannot tell from a real point at the origin.
Vec2 Fruit::getOnBoardPos(const std::string& kind) const {
    const Value* value = recordValue(kind, "onBoardPos");
    return value ? NodeHelper::stringToPoint(value->asString(), ",") : Vec2();
}

// The number of points per line is not checked here; FruitSprite reads a missing start or end as
// (0, 0).
std::vector<std::vector<Vec2>> Fruit::getCutPos(const std::string& kind) const {
    std::vector<std::vector<Vec2>> lines;
    if (const Value* value = recordValue(kind, "cutPos")) {
        for (const Value& line : value->asValueVector()) lines.push_back(NodeHelper::stringToPoints(line.asString()));
    }
    return lines;
}
