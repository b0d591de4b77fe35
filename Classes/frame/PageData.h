#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {
class Texture2D;
}

class FillMaterialModel;
class TranslatnMoveSprite;

// The step-state store: what the making screens must find again when a later screen is built
// or an earlier one is rebuilt, kept by key for the whole process and never saved to storage.
class PageData {
public:
    static std::map<std::string, int> intData;
    static std::map<std::string, engine::Vec2> positionData;
    // Each texture is held with one reference while it is stored.
    static std::map<std::string, engine::Texture2D*> picPath;

    // Forgets the whole step state of the last drink, stickers included.
    static void clear();
};

// The cream topping's keys: the piping bag in use and the chosen cream.
class addIcePageData {
public:
    // The bag: its texture in picPath, its position in positionData, its tag in intData.
    static const std::string tool_key;
    // The chosen cream, in intData.
    static const std::string ice_key;

    // Stores the bag's texture, position and tag in place of an earlier bag; null is ignored.
    static void saveAddTool(TranslatnMoveSprite* bag);
    // A new pixel-exact bag made from what was stored (autoreleased), or null when nothing is.
    static TranslatnMoveSprite* getAddTool();
    static void saveIceIndex(int index);
    // -1 when no cream was chosen.
    static int getIceIndex();
    // Forgets the bag; the chosen cream and straw stay.
    static void clear();
};

// Stickers placed on the cup, each held with one reference while listed.
using StickerList = std::vector<engine::RefPtr<FillMaterialModel>>;

// The cup decoration's keys and sticker lists.
class decorationPageData {
public:
    // The chosen straw, in intData.
    static const std::string Straw_key;
    // The stickers on the cup that are not eaten (the label and the toppers).
    static StickerList decs;
    // The edible items among the decorations.
    static StickerList eats;

    static void saveStraw(int index);
    // 0 when no straw was chosen.
    static int getStraw();
    // Forgets the straw and both sticker lists; the stickers' textures leave the texture cache,
    // so the next use of those pictures loads them afresh.
    static void clear();
};
