#include "steps/Fruit.h"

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

Fruit::Fruit(ValueMap records) : catalogue(std::move(records)) {}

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

Vec2 Fruit::getOnBoardPos(const std::string& kind) const {
    const Value* value = recordValue(kind, "onBoardPos");
    return value ? NodeHelper::stringToPoint(value->asString(), ",") : Vec2();
}

std::vector<std::vector<Vec2>> Fruit::getCutPos(const std::string& kind) const {
    std::vector<std::vector<Vec2>> lines;
    if (const Value* value = recordValue(kind, "cutPos")) {
        for (const Value& line : value->asValueVector()) lines.push_back(NodeHelper::stringToPoints(line.asString()));
    }
    return lines;
}
