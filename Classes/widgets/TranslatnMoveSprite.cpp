/*
 * Makes a draggable sprite that refuses touches on its transparent parts. MoveSprite handles the
 * touch first, then getPixelAt draws the sprite off screen and any non-zero alpha accepts it.
 */
#include "widgets/TranslatnMoveSprite.h"

#include "base/Log.h"
#include "director/Director.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/RenderTexture.h"

using namespace engine;

namespace {
constexpr int kProbeSize = 6;
}  // namespace

TranslatnMoveSprite* TranslatnMoveSprite::create(const std::string& path) {
    return createWith<TranslatnMoveSprite>([&](TranslatnMoveSprite* s) { return s->initWithFile(path); });
}

TranslatnMoveSprite* TranslatnMoveSprite::createWithTex(Texture2D* texture) {
    return createWith<TranslatnMoveSprite>([&](TranslatnMoveSprite* s) { return s->initWithTexture(texture); });
}

TranslatnMoveSprite* TranslatnMoveSprite::createWithNocache(const std::string& path) {
    return createWith<TranslatnMoveSprite>([&](TranslatnMoveSprite* s) { return s->initWithNoCache(path); });
}

bool TranslatnMoveSprite::onTouchBegan(Touch* touch, Event* event) {
    if (!MoveSprite::onTouchBegan(touch, event)) return false;
    return getPixelAt(convertTouchToNodeSpace(touch)) != 0;
}

// The sprite itself is drawn, so its anchor and position are borrowed for the probe. Both early
// returns above the change leave them as they were.
float TranslatnMoveSprite::getPixelAt(const Vec2& point) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return 0;
    RenderTexture* target = RenderTexture::create(kProbeSize, kProbeSize, PixelFormat::RGBA8888);
    if (!target) return 0;

    Vec2 anchor = getAnchorPoint();
    Vec2 position = getPosition();
    // Scale and rotation act about the anchor, so the tested point stays at (3, 3) however the
    // sprite is turned.
    setAnchorPoint(Vec2(point.x / size.width, point.y / size.height));
    setPosition(Vec2(kProbeSize / 2, kProbeSize / 2));
    target->begin();
    target->visit(this);
    target->end();
    Director::getInstance()->getRenderer()->render();
    // Restored before the image is read, so a failed read-back cannot leave the sprite at the
    // probe's position.
    setPosition(position);
    setAnchorPoint(anchor);

    Image* image = target->newImage(true);
    if (!image) return 0;
    const uint8_t* pixels = image->getData();
    // The alpha is copied out before release, since the pixel buffer belongs to the image.
    int alpha = pixels ? pixels[3] : 0;
    image->release();
    log("float o== %d", alpha);
    return static_cast<float>(alpha);
}
