#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

class NodeHelper {
public:
    // A texture of the picture file that stays out of the texture cache (so a rewritten photo
    // is read afresh), autoreleased; nullptr when the file cannot be found or decoded.
    static engine::Texture2D* textureCreateWithNoCache(const std::string& path);
    // A sprite over such a texture; nullptr when the file cannot be found or decoded.
    static engine::Sprite* spriteCreateWithNoCache(const std::string& path);

    // The first two tokens of `text` (split at any of the `separators`) as x and y; a missing
    // token reads 0.
    static engine::Vec2 stringToPoint(const std::string& text, const std::string& separators = ",");
    // "x,y;x,y;...": the points in the order of the text.
    static std::vector<engine::Vec2> stringToPoints(const std::string& text);

    // Whether the world point lies in the node's content rectangle placed at the world position
    // of the node's local origin (scale and rotation ignored). False for nullptr.
    static bool isPointInNode(engine::Node* node, const engine::Vec2& worldPoint);

    // A menu item showing the picture, and the same picture 1.1 times larger (about its centre)
    // while pressed; nullptr when the picture cannot be read.
    static engine::MenuItemSprite* menuItemScaleSprite(const std::string& path);
};
