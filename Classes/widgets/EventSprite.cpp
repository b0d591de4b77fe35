/*
 * Makes a sprite touchable by forwarding one touch listener to four virtual handlers, which test
 * the hit and call the matching callback. The listener is created at the first entrance and kept
 * for the rest of the sprite's life, registered at every entrance and removed at every exit.
 * Swallow and enabled settings made before it exists wait in _swallow and _enabled. Subclasses
 * change the behaviour by overriding the handlers and calling back into these.
 */
#include "widgets/EventSprite.h"

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "frame/NodeHelper.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

using namespace engine;

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

EventSprite* EventSprite::create(const std::string& path) {
    return createWith<EventSprite>([&](EventSprite* s) { return s->initWithFile(path); });
}

EventSprite* EventSprite::createWithTex(Texture2D* texture) {
    return createWith<EventSprite>([&](EventSprite* s) { return s->initWithTexture(texture); });
}

EventSprite* EventSprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<EventSprite>([&](EventSprite* s) { return s->initWithSpriteFrame(frame); });
}

EventSprite* EventSprite::createWithNoCache(const std::string& path) {
    return createWith<EventSprite>([&](EventSprite* s) { return s->initWithNoCache(path); });
}

bool EventSprite::initWithNoCache(const std::string& path) {
    // The texture is autoreleased; the sprite's own reference is the one that stays.
    Texture2D* texture = NodeHelper::textureCreateWithNoCache(path);
    return texture && initWithTexture(texture);
}

EventSprite::~EventSprite() {
    // The listener's lambdas hold a raw this, so it must leave the dispatcher before the sprite is
    // gone.
    if (_listener) {
        dispatcher()->removeEventListener(_listener);
        safeRelease(_listener);
    }
}

void EventSprite::setSwallowTouches(bool swallow) {
    _swallow = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

void EventSprite::setEnable(bool enabled) {
    _enabled = enabled;
    if (_listener) _listener->setEnabled(enabled);
}

// Asks the listener rather than _enabled, so the answer is false until the first entrance even
// when the sprite is set to enabled.
bool EventSprite::isEnable() const { return _listener && _listener->isEnabled(); }

bool EventSprite::isRequsetMove() { return false; }

void EventSprite::savePosition() {}

bool EventSprite::isContain(Touch* touch) {
    // In the sprite's own space the picture is an upright box from (0, 0), so position, rotation
    // and scale need no handling here.
    Vec2 local = convertTouchToNodeSpace(touch);
    return Rect(Vec2::ZERO(), getContentSize()).containsPoint(local);
}

bool EventSprite::onTouchBegan(Touch* touch, Event*) {
    if (!isContain(touch) || !isVisible()) return false;
    // The result decides whether this touch is followed: after false no move or end arrives for
    // it.
    return beganCallback ? beganCallback(this, getTag(), touch) : true;
}

void EventSprite::onTouchMoved(Touch* touch, Event*) {
    if (isContain(touch) && movedCallback && !_lockMove) movedCallback(this, getTag(), touch);
}

void EventSprite::onTouchEnded(Touch* touch, Event*) {
    // A lock on moves ends with the touch, unless a callback below sets it again.
    _lockMove = false;
    if (isContain(touch)) {
        if (endedCallback) endedCallback(this, getTag(), touch);
    } else if (endedOutsideCallback) {
        endedOutsideCallback(this, getTag(), touch);
    }
}

void EventSprite::onTouchCancle(Touch* touch, Event*) {
    _lockMove = false;
    // A cancel counts as a release outside, even with the finger still on the sprite.
    if (endedOutsideCallback) endedOutsideCallback(this, getTag(), touch);
}

EventListenerTouchOneByOne* EventSprite::createListner() {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancle(touch, event); };
    return listener;
}

// Lasts until the next reAddListner, which every entrance runs and which returns to scene graph
// order; before the first entrance it does nothing.
void EventSprite::setTouchProtity(int priority) {
    if (!_listener) return;
    dispatcher()->removeEventListener(_listener);
    dispatcher()->addEventListenerWithFixedPriority(_listener, priority);
}

void EventSprite::reAddListner() {
    if (!_listener) return;
    dispatcher()->removeEventListener(_listener);
    dispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void EventSprite::removeListener() {
    if (_listener) dispatcher()->removeEventListener(_listener);
}

void EventSprite::onEnterTransitionDidFinish() {
    Sprite::onEnterTransitionDidFinish();
    if (!_listener) {
        _listener = createListner();
        _listener->setSwallowTouches(_swallow);
        _listener->setEnabled(_enabled);
        _listener->retain();
    }
    reAddListner();
}

void EventSprite::onExitTransitionDidStart() {
    removeListener();
    Sprite::onExitTransitionDidStart();
}
