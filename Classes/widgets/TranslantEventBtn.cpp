/*
 * Decides touches on a button by the alpha of what it draws, not by its bounds alone. The
 * factories differ only in the initialiser passed to createWith. A press or release first passes
 * the bounds test, which spares the off-screen drawing in getPixelAt for touches outside, and
 * reaches Button's handler only over a non-zero alpha.
 */
#include "widgets/TranslantEventBtn.h"

#include "director/Director.h"
#include "event/Touch.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "scene/RenderTexture.h"

using namespace engine;

TranslantEventBtn* TranslantEventBtn::create(const std::string& path) {
    return createWith<TranslantEventBtn>([&](TranslantEventBtn* b) { return b->initWithFile(path); });
}

TranslantEventBtn* TranslantEventBtn::createWithTex(Texture2D* texture) {
    return createWith<TranslantEventBtn>([&](TranslantEventBtn* b) { return b->initWithTexture(texture); });
}

TranslantEventBtn* TranslantEventBtn::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<TranslantEventBtn>([&](TranslantEventBtn* b) { return b->initWithSpriteFrame(frame); });
}

TranslantEventBtn* TranslantEventBtn::createWithNoCache(const std::string& path) {
    return createWith<TranslantEventBtn>([&](TranslantEventBtn* b) { return b->initWithNoCache(path); });
}

bool TranslantEventBtn::onTouchBegan(Touch* touch, Event* event) {
    if (!isContain(touch)) return false;
    if (getPixelAt(convertTouchToNodeSpace(touch)) <= 0) return false;
    return Button::onTouchBegan(touch, event);
}

// The tint is reset before the test, so both paths start from white. A release off the picture
// goes to EventSprite's cancel handler instead of Button's release handling.
void TranslantEventBtn::onTouchEnded(Touch* touch, Event* event) {
    tint(Color3B::WHITE());
    if (!isContain(touch) || getPixelAt(convertTouchToNodeSpace(touch)) <= 0) {
        EventSprite::onTouchCancle(touch, event);
        return;
    }
    Button::onTouchEnded(touch, event);
}

// Draws a temporary sprite made from the current frame, so the button's own anchor and position
// stay untouched. Each failure returns 0, which both handlers treat as transparent.
float TranslantEventBtn::getPixelAt(const Vec2& point) {
    SpriteFrame* frame = getSpriteFrame();
    Sprite* probe = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!probe) return 0;
    for (const RefPtr<Sprite>& overlay : overlaySprites) {
        if (!overlay) continue;
        Sprite* copy = Sprite::createWithTexture(overlay->getTexture());
        if (!copy) continue;
        copy->setPosition(overlay->getPosition());
        probe->addChild(copy, overlay->getLocalZOrder());
    }
    Size size = probe->getContentSize();
    if (size.width <= 0 || size.height <= 0) return 0;
    // The anchor carries the tested point: (30, 50) in a 120 × 200 picture gives (0.25, 0.25),
    // which then lands on (3, 3).
    probe->setAnchorPoint(Vec2(point.x / size.width, point.y / size.height));
    probe->setPosition(Vec2(3, 3));

    RenderTexture* target = RenderTexture::create(6, 6, PixelFormat::RGBA8888);
    if (!target) return 0;
    target->begin();
    target->visit(probe);
    target->end();
    Director::getInstance()->getRenderer()->render();

    Image* image = target->newImage(true);
    if (!image) return 0;
    const uint8_t* pixels = image->getData();
    uint8_t alpha = pixels ? pixels[3] : 0;
    image->release();
    return alpha != 0 ? float(alpha) : 0;
}
