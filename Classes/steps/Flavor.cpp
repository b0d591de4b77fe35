/*
 * Reads the flavour catalogue into memory, bounds its "distance" values once in the constructor
 * and afterwards answers lookups from that copy. Getters for the chosen flavour end in
 * currentValue, which turns the current id into a record name and hands over to recordValue to
 * find the key. getChoosePath calls recordValue directly, so it also works while no flavour is
 * picked. After construction only the current id changes, so an answer depends on the last
 * setFlavor.
 */
#include "steps/Flavor.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "data/PlistReader.h"

using namespace engine;

// These texts are lookup keys, compared letter for letter, "coockes" included. Changing one
// without the matching record name makes lookups for that flavour log and come back empty.
const std::string FlavorType::typeVanilla = "vanilla";
const std::string FlavorType::typeStrawberry = "strawberry";
const std::string FlavorType::typeMint = "mint";
const std::string FlavorType::typeCoockes = "coockes";
const std::string FlavorType::typeChocolate = "chocolate";
const std::string FlavorType::typebanana = "banana";
const std::string FlavorType::type_null = "type_null";

// Defined after the names above, in the same file, so they are filled in that order.
const std::string names[6] = {
    FlavorType::typeVanilla, FlavorType::typeStrawberry, FlavorType::typeMint,
    FlavorType::typeCoockes, FlavorType::typeChocolate, FlavorType::typebanana,
};

// The instance is built on the first call and shared by every caller; none of them owns it or may
// delete it.
Flavor* Flavor::getInstance() {
    static Flavor instance(PlistReader::readMapFromFile(kCatalogueFile));
    return &instance;
}

// Mint until the player picks: the catalogue answers even before the flavour choice.
Flavor::Flavor(ValueMap records) : catalogue(std::move(records)), currentFlavor(2) {
    // The pieces of the bowl spread over "distance" points into the jar; the pack spreads them
    // over 250. A spread far beyond the screen is clamped here, once, with a line naming the key.
    for (auto& [name, record] : catalogue) {
        if (record.getType() != Value::Type::Map) continue;
        // A copy of the record's fields; a clamped value reaches the catalogue only when the
        // record is replaced at the end of the loop.
        ValueMap fields = record.asValueMap();
        auto distance = fields.find("distance");
        if (distance == fields.end()) continue;
        const int spread = distance->second.asInt();
        if (spread >= 0 && spread <= kMaxDistance) continue;
        // A spread of -30 becomes 0 and one of 5000 becomes 2000; both limits themselves are
        // allowed.
        const int kept = std::clamp(spread, 0, kMaxDistance);
        log("Flavor: %s: record \"%s\" \"distance\" %s is outside 0 to %d; using %d", kCatalogueFile, name.c_str(),
            distance->second.asString().c_str(), kMaxDistance, kept);
        // Must follow the log line, which prints the value as the file gave it.
        distance->second = Value(kept);
        record = Value(std::move(fields));
    }
}

// The result is borrowed and may be null; the callers here read it at once and do not keep it.
const Value* Flavor::recordValue(const std::string& record, const char* key) const {
    auto found = catalogue.find(record);
    if (found == catalogue.end()) {
        log("Flavor: no record \"%s\" in %s", record.c_str(), kCatalogueFile);
        return nullptr;
    }
    const ValueMap& fields = found->second.asValueMap();
    auto field = fields.find(key);
    if (field == fields.end()) {
        log("Flavor: record \"%s\" has no \"%s\"", record.c_str(), key);
        return nullptr;
    }
    return &field->second;
}

const Value* Flavor::currentValue(const char* key) const {
    // The check has to come before names is indexed: the open choice, -1, would read in front of
    // the array. Id 2 passes and selects "mint".
    if (currentFlavor < 0 || currentFlavor >= kFlavorCount) {
        log("Flavor: no flavour %d for \"%s\"", currentFlavor, key);
        return nullptr;
    }
    return recordValue(names[currentFlavor], key);
}

std::string Flavor::currentString(const char* key) const {
    const Value* value = currentValue(key);
    // A missing value and an empty text look the same to the caller; only the log tells them
    // apart.
    return value ? value->asString() : std::string();
}

std::vector<std::string> Flavor::currentList(const char* key) const {
    std::vector<std::string> list;
    if (const Value* value = currentValue(key)) {
        for (const Value& element : value->asValueVector()) list.push_back(element.asString());
    }
    return list;
}

std::vector<std::string> Flavor::getAddthing() const { return currentList("showAdd"); }
std::string Flavor::getIcePath() const { return currentString("icePath"); }
std::string Flavor::getParticlePath() const { return currentString("particlePath"); }
std::string Flavor::getInbowlPath() const { return currentString("bowlPath"); }
std::vector<std::string> Flavor::getSliced() const { return currentList("sliced"); }
std::vector<std::string> Flavor::getBlendIce() const { return currentList("blendIce"); }
std::string Flavor::getBlendCrashed() const { return currentString("blendcrash"); }
std::string Flavor::getBlendEnd() const { return currentString("blend_end"); }
std::string Flavor::getInsmallCup() const { return currentString("inSmallCup"); }

int Flavor::getDistance() const {
    const Value* value = currentValue("distance");
    return value ? value->asInt() : 0;
}

// A missing picture still takes its place as "", so the index stays the flavour id: without a
// record for id 3, banana is still entry 5.
std::vector<std::string> Flavor::getChoosePath() const {
    std::vector<std::string> pictures;
    for (const std::string& record : names) {
        const Value* value = recordValue(record, "choosePath");
        pictures.push_back(value ? value->asString() : std::string());
    }
    return pictures;
}
