#pragma once

#include <string>
#include <vector>

#include "frame/SingleTon.h"

namespace engine {
class Sprite;
}

// The decoration category keys. The first seven are also the names of the category buttons of
// the decoration layout.
class Category {
public:
    static const std::string category_straw;
    static const std::string category_candy;
    static const std::string category_cookies;
    static const std::string category_fruits;
    static const std::string category_labels;
    static const std::string category_sprinkle;
    static const std::string categorty_topper;
    static const std::string categorty_cream;
    static const std::string categorty_flavor;
};

// The category keys by category index: straws, candy, cookies, fruit, labels, sprinkles,
// toppers (each with a button), then "flavor" and "cream" (none).
extern const std::string category_name[9];

// The category table, the current category and the index-based questions of the decoration
// screens. An index of -1 stands for the current category.
//
// For an index (or a current category) outside 0 to 8 the questions log and answer "", an empty
// list or nullptr.
class DecorCategory : public SingleTon<DecorCategory> {
public:
    static constexpr int kCategoryCount = 9;
    // The categories with a button in the decoration layout: 0 to 6.
    static constexpr int kButtonCount = 7;
    static constexpr int kCurrent = -1;

    virtual ~DecorCategory();

    int getCurrentCateGory() const { return currentCategory; }
    // Stored as given.
    void setCurenCategory(int index) { currentCategory = index; }

    // The item icons of the category; a key of the table also becomes the current category
    // (another key leaves it as it is).
    std::vector<std::string> getIconPath(const std::string& key);
    // The item icons of the category at `index`, which becomes the current category.
    std::vector<std::string> getIconPath(int index);
    // The picture of `item` of the category at `index` as placed on the cup.
    std::string getDecPath(int item, int index);
    std::string getCategoryName(int index) const;
    // The nine keys in table order.
    std::vector<std::string> getCategoryNames() const;
    // The normal / selected button pictures of the seven categories with a button.
    std::vector<std::string> getCategory() const;
    std::vector<std::string> getCategory_h() const;
    // The category's picture of `item` as placed on the cup: outside the texture cache, at the
    // category's drawing order and design point, named with its key; nullptr when the picture
    // cannot be read.
    engine::Sprite* createSprite(int item, int index);

private:
    friend class SingleTon<DecorCategory>;
    DecorCategory() = default;

    // The index the question is about (-1 read as the current category), or -1 after a log line
    // when it names no category.
    int resolve(int index) const;

    int currentCategory = -1;
};
