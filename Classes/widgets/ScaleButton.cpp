/*
 * Puts a scale change around each touch step of EventSprite: the picture grows only once the base
 * has accepted the touch, and returns to rest before the base handles release, cancel or exit.
 */
#include "widgets/ScaleButton.h"

using namespace engine;

ScaleButton* ScaleButton::create(const std::string& path) {
    return createWith<ScaleButton>([&](ScaleButton* b) { return b->initWithFile(path); });
}

ScaleButton* ScaleButton::createWithTex(Texture2D* texture) {
    return createWith<ScaleButton>([&](ScaleButton* b) { return b->initWithTexture(texture); });
}

ScaleButton* ScaleButton::createWithNoCache(const std::string& path) {
    return createWith<ScaleButton>([&](ScaleButton* b) { return b->initWithNoCache(path); });
}

void ScaleButton::setEnable(bool enabled) {
    // A button disabled in mid-press goes back to rest here instead of waiting for the touch to
    // end.
    if (!enabled) setScale(ornScale);
    EventSprite::setEnable(enabled);
}

bool ScaleButton::onTouchBegan(Touch* touch, Event* event) {
    if (!EventSprite::onTouchBegan(touch, event)) return false;
    setScale(touchScale);
    return true;
}

void ScaleButton::onTouchMoved(Touch* touch, Event* event) {
    // Off the picture the move is not passed to the base; sliding back on enlarges the button
    // again.
    if (!isContain(touch)) {
        setScale(ornScale);
        return;
    }
    setScale(touchScale);
    EventSprite::onTouchMoved(touch, event);
}

void ScaleButton::onTouchEnded(Touch* touch, Event* event) {
    setScale(ornScale);
    EventSprite::onTouchEnded(touch, event);
}

void ScaleButton::onTouchCancle(Touch* touch, Event* event) {
    setScale(ornScale);
    EventSprite::onTouchCancle(touch, event);
}

void ScaleButton::onExitTransitionDidStart() {
    setScale(ornScale);
    EventSprite::onExitTransitionDidStart();
}
