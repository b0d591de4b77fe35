/*
 * Adds press feedback to EventSprite: the tint changes around the base's handlers, which still do
 * the hit testing and the callbacks. The tint is the sprite's own colour, so plain white is the
 * rest state.
 */
#include "widgets/Button.h"

using namespace engine;

Button* Button::create(const std::string& path) {
    return createWith<Button>([&](Button* b) { return b->initWithFile(path); });
}

Button* Button::createWithTex(Texture2D* texture) {
    return createWith<Button>([&](Button* b) { return b->initWithTexture(texture); });
}

Button* Button::createWithNoCache(const std::string& path) {
    return createWith<Button>([&](Button* b) { return b->initWithNoCache(path); });
}

void Button::tint(const Color3B& color) {
    if (getColor() != color) setColor(color);
}

void Button::setEnable(bool enabled) {
    tint(enabled ? Color3B::WHITE() : downColor);
    EventSprite::setEnable(enabled);
}

bool Button::onTouchBegan(Touch* touch, Event* event) {
    // A press the base refuses, by position, visibility or beganCallback, leaves no tint behind.
    if (!EventSprite::onTouchBegan(touch, event)) return false;
    tint(downColor);
    return true;
}

void Button::onTouchMoved(Touch* touch, Event* event) {
    // Sliding off lifts the tint without ending the press; sliding back on sets it again.
    if (!isContain(touch)) {
        tint(Color3B::WHITE());
        return;
    }
    tint(downColor);
    EventSprite::onTouchMoved(touch, event);
}

void Button::onTouchEnded(Touch* touch, Event* event) {
    tint(Color3B::WHITE());
    EventSprite::onTouchEnded(touch, event);
}

void Button::onTouchCancle(Touch* touch, Event* event) {
    tint(Color3B::WHITE());
    EventSprite::onTouchCancle(touch, event);
}

void Button::onExitTransitionDidStart() {
    tint(Color3B::WHITE());
    EventSprite::onExitTransitionDidStart();
}
