/*
 * Builds autoreleased frames that pair a retained texture with a rectangle clamped to its bounds.
 */
#include "render/SpriteFrame.h"

#include <algorithm>

#include "render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    auto* frame = new SpriteFrame;
    if (frame->init(texture, rect)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return create(texture, Rect(Vec2(), texture->getContentSize()));
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    const Size size = texture->getContentSize();
    // Each edge is clamped by itself, so on a texture 100 wide, x from -10 to 20 becomes 0 to 20.
    float x0 = std::clamp(rect.getMinX(), 0.0f, size.width), x1 = std::clamp(rect.getMaxX(), 0.0f, size.width);
    float y0 = std::clamp(rect.getMinY(), 0.0f, size.height), y1 = std::clamp(rect.getMaxY(), 0.0f, size.height);
    // Retained before the old texture is released, so that a second init with the same texture
    // cannot free it in between.
    texture->retain();
    safeRelease(_texture);
    _texture = texture;
    _rect = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    return true;
}

SpriteFrame::~SpriteFrame() { safeRelease(_texture); }

}  // namespace engine
