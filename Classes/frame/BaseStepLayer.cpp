/*
 * Loads a screen's background picture and keeps its back-key handler registered from the end of
 * the entrance transition to the start of the exit one.
 */
#include "frame/BaseStepLayer.h"

#include "frame/InitBgImage.h"
#include "frame/KeyBackEvent.h"
#include "frame/VbVisibleRect.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"

using namespace engine;

bool BaseStepLayer::onBack() { return false; }
void BaseStepLayer::stepEnd() {}
void BaseStepLayer::onResume() {}
void BaseStepLayer::onPause() {}
void BaseStepLayer::onDestroy() {}

bool BaseStepLayer::initBgSprite(const char* path) {
    Texture2D* texture = InitBgImage::getInstance()->crateBgTexNoCache(path);
    if (!texture) return false;
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    sprite->setPosition(namespaceVb::VbVisibleRect::getCenterOfScene());
    addChild(sprite, 0);
    bgSprite = sprite;
    return true;
}

void BaseStepLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The second argument is the key that removeEvent takes on exit, so the two must stay the
    // same. The lambda calls the virtual onBack, so a screen's override answers the key.
    KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
}

void BaseStepLayer::onExitTransitionDidStart() {
    KeyBackEvent::getInstance()->removeEvent(this);
    Layer::onExitTransitionDidStart();
}
