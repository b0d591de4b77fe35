/*
 * Turns taps on food into holes by adding bite pictures to an inverted stencil. addSprite()
 * registers a picture both as a child to draw and as a target to hit. The touch listener is active
 * only between the end of the enter transition and the start of the exit one.
 */
#include "steps/EatSprite.h"

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

EatSprite* EatSprite::create() { return createInstance<EatSprite>(); }

EatSprite::~EatSprite() {
    if (touchListener) {
        dispatcher()->removeEventListener(touchListener);
        safeRelease(touchListener);
    }
}

bool EatSprite::init() {
    // Created first because the base init takes it as its stencil.
    stencilLayer = Layer::create();
    if (!stencilLayer || !ClippingNode::init(stencilLayer)) return false;
    // The bites are the stencil: the food shows wherever there is no bite.
    setInverted(true);
    setAlphaThreshold(kBiteAlphaThreshold);
    return true;
}

void EatSprite::addSprite(Sprite* picture) {
    if (!picture) return;
    biteTargets.emplace_back(picture);
    addChild(picture, picture->getLocalZOrder());
}

Sprite* EatSprite::targetAt(const Vec2& worldPoint) const {
    // A child's bounding box is in its parent's coordinates, so the point is brought into this
    // node's space.
    const Vec2 point = convertToNodeSpace(worldPoint);
    for (const RefPtr<Sprite>& target : biteTargets)
        if (target->getBoundingBox().containsPoint(point)) return target.get();
    return nullptr;
}

bool EatSprite::onTouchBegin(Touch* touch, Event*) { return targetAt(touch->getLocation()) != nullptr; }

void EatSprite::onTouchEnded(Touch* touch, Event*) {
    // Tested again because the finger may have slid off the food since the touch began.
    if (!targetAt(touch->getLocation())) return;
    Sprite* bite = Sprite::create(kBitePicture);
    if (!bite) return;
    bite->setPosition(stencilLayer->convertToNodeSpace(touch->getLocation()));
    stencilLayer->addChild(bite);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kBiteSound);
}

void EatSprite::onEnterTransitionDidFinish() {
    ClippingNode::onEnterTransitionDidFinish();
    if (!touchListener) {
        touchListener = EventListenerTouchOneByOne::create();
        // This reference keeps the listener alive between removal on exit and the next entry; the
        // destructor releases it.
        touchListener->retain();
        touchListener->setSwallowTouches(false);
        touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegin(touch, event); };
        touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    }
    // Removed first so that a repeated entry can't register it twice.
    dispatcher()->removeEventListener(touchListener);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void EatSprite::onExitTransitionDidStart() {
    if (touchListener) dispatcher()->removeEventListener(touchListener);
    ClippingNode::onExitTransitionDidStart();
}
