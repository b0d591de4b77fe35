#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "data/Value.h"

// The fruit kinds, which are also the record names of the fruit catalogue and the node names
// of the fruit sprites.
class FruitType {
public:
    static const std::string typeStrawberry;
    static const std::string typebanana;
    static const std::string typeApple;
};

// The fruit catalogue, read once from "plist/fruitsPist.plist": for each kind its pictures
// (whole, then the pieces from left to right), where its fruits wait on the desk, where one lies
// on the chopping board and the lines it is cut along. Every getter looks the record up anew;
// for a kind or key the file lacks it logs and gives an empty list or (0, 0).
class Fruit {
public:
    static constexpr const char* kCatalogueFile = "plist/fruitsPist.plist";
    // The most fruit of a kind on the desk (the pack has three at most); points beyond 10000
    // design points from the screen's origin are clamped. Both are logged once, when read.
    static constexpr int kMaxFruits = 20;

    // The one catalogue, read from the file on first use.
    static Fruit* getInstance();

    // "cutPath": entry 0 the whole fruit, then its pieces from left to right.
    std::vector<std::string> getFruitPath(const std::string& kind) const;
    // "ondeskPos": one design point per fruit of the kind, in text order.
    std::vector<engine::Vec2> getOndeskPos(const std::string& kind) const;
    // "onBoardPos": the design point at which a fruit lies on the board.
    engine::Vec2 getOnBoardPos(const std::string& kind) const;
    // "cutPos": the cut lines in cutting order; point 0 of a line is the start of the stroke,
    // point 1 its end (design points).
    std::vector<std::vector<engine::Vec2>> getCutPos(const std::string& kind) const;

    // A catalogue of the given records, apart from the game's one (the loader checks build
    // them from damaged and random files).
    explicit Fruit(engine::ValueMap records);
    Fruit(const Fruit&) = delete;
    Fruit& operator=(const Fruit&) = delete;

private:

    // The record's value under `key`; null (after a log line) when there is none.
    const engine::Value* recordValue(const std::string& kind, const char* key) const;

    engine::ValueMap catalogue;
};
