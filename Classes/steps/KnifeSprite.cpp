#include "steps/KnifeSprite.h"

#include "event/Touch.h"
#include "steps/FruitSprite.h"

using namespace engine;

KnifeSprite::KnifeSprite() {
    _swallow = true;
    brintToTop = false;
}

KnifeSprite* KnifeSprite::create(const std::string& path) {
    return createWith<KnifeSprite>([&](KnifeSprite* s) { return s->initWithFile(path); });
}

void KnifeSprite::setCurrentFruit(FruitSprite* fruit) {
    if (fruit) fruit->registKnife(this);
    currentFruit = fruit;
}

Vec2 KnifeSprite::getShadow(const Vec2& delta, const Vec2& direction) {
    const float squared = direction.lengthSquared();
    if (squared == 0) return Vec2();
    return direction * (delta.dot(direction) / squared);
}

float KnifeSprite::strokeLength() const { return endVec.distance(ornPos); }

bool KnifeSprite::onTouchBegan(Touch* touch, Event* event) {
    spentTouch = nullptr;
    return MoveSprite::onTouchBegan(touch, event);
}

void KnifeSprite::onTouchMoved(Touch* touch, Event* event) {
    // The knife comes back on at the next line while that finger may still be down.
    if (touch == spentTouch.get()) return;
    // The finger's movement in the parent's space, projected onto the cut line.
    Vec2 delta = touch->getDelta();
    if (Node* parent = getParent()) {
        delta = parent->convertToNodeSpace(touch->getLocation()) -
                parent->convertToNodeSpace(touch->getPreviousLocation());
    }
    const Vec2 candidate = getPosition() + getShadow(delta, line);
    const float full = strokeLength();
    // Never behind the start of the stroke, nor more than a stroke past its end.
    if (candidate.distance(endVec) <= full) setPosition(candidate);
    if (candidate.distance(ornPos) >= cutSpeed * full && currentFruit) {
        currentFruit->cut(cutSpeed);
        spentTouch = touch;
    }
    EventSprite::onTouchMoved(touch, event);
}

void KnifeSprite::onTouchEnded(Touch* touch, Event* event) {
    if (touch == spentTouch.get()) spentTouch = nullptr;
    if (getPosition().distance(ornPos) >= strokeLength()) {
        _lockMove = false;
        if (endedCallback) endedCallback(this, getTag(), touch);
        return;
    }
    MoveSprite::onTouchCancle(touch, event);
}

void KnifeSprite::onTouchCancle(Touch* touch, Event* event) {
    if (touch == spentTouch.get()) spentTouch = nullptr;
    MoveSprite::onTouchCancle(touch, event);
}
