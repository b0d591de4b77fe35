/*
 * Stateless helpers for pictures, coordinate text, hit tests and menu items. The text parsers
 * share one tokenizer, applied first to the list of points and then to each point.
 */
#include "frame/NodeHelper.h"

#include <cstdlib>

#include "render/Texture2D.h"
#include "scene/MenuItemSprite.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// Tokens of `text` split at any separator character; empty tokens are skipped.
std::vector<std::string> tokens(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        // Steps past the separator. For "a;;b" start goes 0, 2, 3, 5: the empty piece at 2 is
        // skipped, and 5 exceeds the length 4, which ends the loop.
        start = end + 1;
    }
    return out;
}

}  // namespace

Texture2D* NodeHelper::textureCreateWithNoCache(const std::string& path) {
    // Decoded on the worker pool while the screen is built; drawing waits for the pixels.
    return Texture2D::createWithImageFile(path);
}

Sprite* NodeHelper::spriteCreateWithNoCache(const std::string& path) {
    Texture2D* texture = textureCreateWithNoCache(path);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

Vec2 NodeHelper::stringToPoint(const std::string& text, const std::string& separators) {
    std::vector<std::string> parts = tokens(text, separators);
    Vec2 point;
    // Text that is not a number reads as 0, since strtof reports no error here.
    if (parts.size() > 0) point.x = std::strtof(parts[0].c_str(), nullptr);
    if (parts.size() > 1) point.y = std::strtof(parts[1].c_str(), nullptr);
    return point;
}

std::vector<Vec2> NodeHelper::stringToPoints(const std::string& text) {
    std::vector<Vec2> points;
    // "10,20;;30" gives two points, (10,20) and (30,0).
    for (const std::string& part : tokens(text, ";")) points.push_back(stringToPoint(part, ","));
    return points;
}

bool NodeHelper::isPointInNode(Node* node, const Vec2& worldPoint) {
    if (!node) return false;
    // With the origin at world (200,300) and a content size of 100 by 50, the point (250,340) is
    // inside and (350,340) is outside, even if the node is scaled to 2.
    Rect area(node->convertToWorldSpace(Vec2::ZERO()), node->getContentSize());
    return area.containsPoint(worldPoint);
}

MenuItemSprite* NodeHelper::menuItemScaleSprite(const std::string& path) {
    Sprite* normal = Sprite::create(path);
    // A second sprite is needed because a node can have only one parent and only this one is
    // enlarged.
    Sprite* pressed = Sprite::create(path);
    if (!normal || !pressed) return nullptr;
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed);
    if (!item) return nullptr;
    // The item puts its pictures at its lower-left corner; grow the pressed one about the centre.
    Size size = pressed->getContentSize();
    // For a 100 by 40 picture the centre goes to (50,20), so the growth to 110 by 44 spreads 5 and
    // 2 to each side.
    pressed->setAnchorPoint(Vec2(0.5f, 0.5f));
    pressed->setPosition(Vec2(size.width / 2, size.height / 2));
    pressed->setScale(1.1f);
    return item;
}
