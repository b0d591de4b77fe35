/*
 * Translates between category indexes, category keys and the data that DecorationReader holds for
 * each key. The position of a key in category_name is its index, and the public methods that take
 * an index pass it through resolve. The two getIconPath methods also remember the category they
 * were asked for, which later calls can refer to with kCurrent.
 */
#include "steps/DecorCategory.h"

#include <algorithm>

#include "base/Log.h"
#include "frame/NodeHelper.h"
#include "frame/VbVisibleRect.h"
#include "scene/Sprite.h"
#include "steps/DecorationReader.h"

using namespace engine;

// The spelling of a key matters, odd as some are: it is what the reader is asked with and what
// createSprite gives its sprites as a name.
const std::string Category::category_straw = "dec_btn_Straws";
const std::string Category::category_candy = "dec_btn_candy";
const std::string Category::category_cookies = "dec_btn_cookie";
const std::string Category::category_fruits = "dec_btn_friut";
const std::string Category::category_labels = "dec_btn_label";
const std::string Category::category_sprinkle = "dec_btn_sprinkle";
const std::string Category::categorty_topper = "dec_btn_Toys";
const std::string Category::categorty_cream = "cream";
const std::string Category::categorty_flavor = "flavor";

// Defined after the keys above, in the same file, so they are filled in that order.
const std::string category_name[9] = {
    Category::category_straw,    Category::category_candy,    Category::category_cookies,
    Category::category_fruits,   Category::category_labels,   Category::category_sprinkle,
    Category::categorty_topper,  Category::categorty_flavor,  Category::categorty_cream,
};

DecorCategory::~DecorCategory() = default;

// The range check comes after kCurrent is replaced, so a remembered index is checked too. Callers
// turn -1 into an empty result or null.
int DecorCategory::resolve(int index) const {
    if (index == kCurrent) index = currentCategory;
    if (index < 0 || index >= kCategoryCount) {
        log("DecorCategory: no category %d", index);
        return -1;
    }
    return index;
}

std::vector<std::string> DecorCategory::getIconPath(const std::string& key) {
    const std::string* begin = category_name;
    const std::string* found = std::find(begin, begin + kCategoryCount, key);
    // The key "dec_btn_cookie" makes category 2 current. An unknown key leaves the current
    // category alone, yet the reader is still asked for it.
    if (found != begin + kCategoryCount) currentCategory = static_cast<int>(found - begin);
    return DecorationReader::getInstance()->getIconPath(key);
}

std::vector<std::string> DecorCategory::getIconPath(int index) {
    // Choosing icons by index changes the current category; getDecPath, getCategoryName and
    // createSprite only read it.
    currentCategory = index;
    const int category = resolve(index);
    if (category < 0) return {};
    return DecorationReader::getInstance()->getIconPath(category_name[category]);
}

std::string DecorCategory::getDecPath(int item, int index) {
    const int category = resolve(index);
    if (category < 0) return {};
    return DecorationReader::getInstance()->getDecPath(category_name[category], item);
}

std::string DecorCategory::getCategoryName(int index) const {
    const int category = resolve(index);
    return category < 0 ? std::string() : category_name[category];
}

std::vector<std::string> DecorCategory::getCategoryNames() const {
    return std::vector<std::string>(category_name, category_name + kCategoryCount);
}

std::vector<std::string> DecorCategory::getCategory() const {
    std::vector<std::string> pictures;
    // Entry i belongs to category i, so a button's position can serve directly as a category
    // index. Reordering category_name would reorder the buttons as well.
    for (int i = 0; i < kButtonCount; ++i)
        pictures.push_back(DecorationReader::getInstance()->getCategoryIcon(category_name[i]));
    return pictures;
}

std::vector<std::string> DecorCategory::getCategory_h() const {
    std::vector<std::string> pictures;
    // Same order and length as getCategory, so both pictures of a button share one index.
    for (int i = 0; i < kButtonCount; ++i)
        pictures.push_back(DecorationReader::getInstance()->getCategoryIcon_h(category_name[i]));
    return pictures;
}

Sprite* DecorCategory::createSprite(int item, int index) {
    const int category = resolve(index);
    if (category < 0) return nullptr;
    const std::string& key = category_name[category];
    const std::string path = getDecPath(item, category);
    Sprite* sprite = NodeHelper::spriteCreateWithNoCache(path);
    if (!sprite) {
        log("DecorCategory: cannot show \"%s\"", path.c_str());
        return nullptr;
    }
    DecorationReader* reader = DecorationReader::getInstance();
    // Order, position and name depend on the category alone, so every item of a category appears
    // in the same place. The sprite has no parent yet; adding it is left to the caller.
    sprite->setLocalZOrder(reader->getZorder(key));
    namespaceVb::VbVisibleRect::setPosition(sprite, reader->getPosition(key));
    sprite->setName(key);
    return sprite;
}
