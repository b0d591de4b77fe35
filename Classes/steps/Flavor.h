#pragma once

#include <string>
#include <vector>

#include "data/Value.h"

// The flavour names, which are also the record names of the flavour catalogue.
class FlavorType {
public:
    static const std::string typeVanilla;
    static const std::string typeStrawberry;
    static const std::string typeMint;
    static const std::string typeCoockes;
    static const std::string typeChocolate;
    static const std::string typebanana;
    // Names no record; nothing reads it.
    static const std::string type_null;
};

// The record name of each flavour id (0 to 5), in the order of the flavour choice list.
extern const std::string names[6];

// The flavour catalogue: what each of the six flavours looks like at each making step, read
// once from "plist/flavorPlist.plist", and the flavour the player chose. The record getters
// answer for the current flavour and look its record up anew on every call.
//
// The current flavour is -1 while the flavour choice is open. For an id outside 0 to 5, or a
// record or key the file lacks, the getters log and give "", an empty list or 0.
class Flavor {
public:
    static constexpr int kFlavorCount = 6;
    static constexpr int kNoFlavor = -1;
    static constexpr const char* kCatalogueFile = "plist/flavorPlist.plist";
    // The widest spread of the bowl's pieces, in points; a wider "distance" is clamped (logged
    // once, when the catalogue is read).
    static constexpr int kMaxDistance = 2000;

    // The one catalogue, read from the file on first use.
    static Flavor* getInstance();

    int getFlavor() const { return currentFlavor; }
    // Stored as given: -1 means nothing picked yet.
    void setFlavor(int id) { currentFlavor = id; }

    // The ingredient sub-steps in the order the ingredients screen runs them.
    std::vector<std::string> getAddthing() const;
    std::string getIcePath() const;
    std::string getParticlePath() const;
    // Empty when the flavour has no bowl sub-step.
    std::string getInbowlPath() const;
    std::vector<std::string> getSliced() const;
    int getDistance() const;
    std::vector<std::string> getBlendIce() const;
    // Empty when the flavour shows no crushed pieces while blending.
    std::string getBlendCrashed() const;
    std::string getBlendEnd() const;
    std::string getInsmallCup() const;
    // The six item pictures of the flavour choice list, by flavour id, whatever the current
    // flavour is.
    std::vector<std::string> getChoosePath() const;

    // A catalogue of the given records, apart from the game's one (the loader checks build
    // them from damaged and random files).
    explicit Flavor(engine::ValueMap records);
    Flavor(const Flavor&) = delete;
    Flavor& operator=(const Flavor&) = delete;

private:

    // The current flavour's value under `key`; null (after a log line) when there is none.
    const engine::Value* currentValue(const char* key) const;
    const engine::Value* recordValue(const std::string& record, const char* key) const;
    std::string currentString(const char* key) const;
    std::vector<std::string> currentList(const char* key) const;

    engine::ValueMap catalogue;
    int currentFlavor;
};
