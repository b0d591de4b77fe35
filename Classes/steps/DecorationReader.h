#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "data/Value.h"

// The decoration catalogue, read once from "plist/decoration.plist": per category key, the
// items (numbered 0 to "endIndex"), the picture of each item in the item bar and on the cup, the
// category button's pictures, and where and at which drawing order a placed item goes. Every
// answer is looked up anew.
//
// The picture texts carry one integer placeholder ("%d" style, flags and a width allowed) that
// the item number fills; anything else after a '%' is kept as it is written ("%%" is a '%').
// For a record or key the file lacks, the getters log and give "", an empty list, 0 or (0, 0).
class DecorationReader {
public:
    static constexpr const char* kCatalogueFile = "plist/decoration.plist";
    // The most items a category may have; a larger "endIndex" is logged and lowered to the last.
    static constexpr int kMaxItems = 100;

    // The one reader, made on first use.
    static DecorationReader* getInstance();

    // The item-bar icons of the category, item 0 first.
    std::vector<std::string> getIconPath(const std::string& key) const;
    // The on-cup pictures of the category, item 0 first.
    std::vector<std::string> getDecPaths(const std::string& key) const;
    // The on-cup picture of item `index`, whatever "endIndex" says.
    std::string getDecPath(const std::string& key, int index) const;
    std::string getCategoryIcon(const std::string& key) const;
    std::string getCategoryIcon_h(const std::string& key) const;
    int getZorder(const std::string& key) const;
    engine::Vec2 getPosition(const std::string& key) const;

    // The picture text with its integer placeholder filled with `index`.
    static std::string formatPath(const std::string& text, int index);

    // A catalogue of the given records, apart from the game's one (the loader checks build
    // them from damaged and random files).
    explicit DecorationReader(engine::ValueMap records);
    DecorationReader(const DecorationReader&) = delete;
    DecorationReader& operator=(const DecorationReader&) = delete;

private:

    // The category's value under `field`; null (after a log line) when there is none.
    const engine::Value* value(const std::string& key, const char* field) const;
    std::string text(const std::string& key, const char* field) const;
    std::vector<std::string> pathList(const std::string& key, const char* field) const;

    engine::ValueMap catalogue;
};
