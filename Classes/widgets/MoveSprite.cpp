/*
 * Drags a sprite by its anchor and settles it at the release according to its move type. A taken
 * touch lifts the sprite, and each move applies the finger's step since lastPoint. The end either
 * passes to the base class or goes through the cancel path, which flies the sprite home; canMove
 * refuses new touches until backEnd runs.
 */
#include "widgets/MoveSprite.h"

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "event/Touch.h"

using namespace engine;

int moveBackActionTag = 98765;

namespace {
// (anchor − hot spot) × content size: from the hot spot to the position, unscaled.
Vec2 hotSpotToAnchor(const Node* node, const Vec2& hotSpot) {
    // With the anchor at (0.5, 0.5), a hot spot of (0.5, 0) and a size of 100 by 80 this gives (0,
    // 40): the position lies 40 above the hot spot.
    const Vec2& anchor = node->getAnchorPoint();
    const Size& size = node->getContentSize();
    return Vec2((anchor.x - hotSpot.x) * size.width, (anchor.y - hotSpot.y) * size.height);
}
}  // namespace

MoveSprite* MoveSprite::create(const std::string& path) {
    return createWith<MoveSprite>([&](MoveSprite* s) { return s->initWithFile(path); });
}

MoveSprite* MoveSprite::createWithNoCache(const std::string& path) {
    return createWith<MoveSprite>([&](MoveSprite* s) { return s->initWithNoCache(path); });
}

void MoveSprite::setRect(const Rect& rect) { limitRect = rect; }

void MoveSprite::savePosition() { ornPos = getPosition(); }

bool MoveSprite::isRequsetMove() { return !_lockMove; }

Vec2 MoveSprite::getTargetPoint() const {
    const Size& size = getContentSize();
    return convertToWorldSpace(Vec2(targetAnPoint.x * size.width, targetAnPoint.y * size.height));
}

Vec2 MoveSprite::getTargetPoint(const Vec2& position) const {
    Vec2 hotSpot = position - hotSpotToAnchor(this, targetAnPoint);
    return getParent() ? getParent()->convertToWorldSpace(hotSpot) : hotSpot;
}

bool MoveSprite::isInLimitRect() { return limitRect.containsPoint(getTargetPoint()); }

void MoveSprite::setPositionWithTarget(const Vec2& worldPoint) {
    Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    setPosition(inParent + hotSpotToAnchor(this, targetAnPoint));
}

Vec2 MoveSprite::touchInParent(Touch* touch) const {
    return getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

void MoveSprite::moveBack() {
    // A stopped flight never reaches its backEnd, so the replacing flight is the one that restores
    // the z-order and canMove. Its target is the ornPos of this moment; a later savePosition does
    // not redirect it.
    stopActionByTag(moveBackActionTag);
    Action* flight = Sequence::create(CallFunc::create([this] { canMove = false; }),
                                      MoveTo::create(kMoveBackSeconds, ornPos),
                                      CallFunc::create([this] { backEnd(); }));
    flight->setTag(moveBackActionTag);
    runAction(flight);
}

void MoveSprite::backEnd() {
    // A sprite that was never lifted has no z-order of its own to go back to.
    if (brintToTop && !firstTouch && getParent()) getParent()->reorderChild(this, savedZOrder);
    canMove = true;
}

bool MoveSprite::onTouchBegan(Touch* touch, Event* event) {
    if (!canMove) return false;
    if (!EventSprite::onTouchBegan(touch, event)) return false;
    lastPoint = getPosition();
    if (brintToTop) {
        // Saved at the first lift only: a sprite dropped without a flight home stays at the lifted
        // order, and reading it again would save 500 as its own.
        if (firstTouch) {
            firstTouch = false;
            savedZOrder = getLocalZOrder();
        }
        if (getParent()) getParent()->reorderChild(this, kLiftedZOrder);
    }
    return true;
}

void MoveSprite::onTouchMoved(Touch* touch, Event* event) {
    if (_lockMove) return;
    Vec2 point = touchInParent(touch);
    // The first move puts the anchor under the finger; later ones follow it.
    setPosition(getPosition() + point - lastPoint);
    // The test reads the hot spot from the sprite's actual position, so the move is made first and
    // undone if it fails. lastPoint stays at the last accepted place, so the sprite rejoins the
    // finger as soon as the finger is back in range.
    if (moveType == kMoveTypeLimit && !isInLimitRect()) {
        setPosition(lastPoint);
        return;
    }
    lastPoint = point;
    EventSprite::onTouchMoved(touch, event);
}

void MoveSprite::onTouchEnded(Touch* touch, Event* event) {
    // A drop outside the rectangle is treated as a cancel, so the owner gets endedOutsideCallback
    // rather than endedCallback.
    if (moveType == kMoveTypeBack && !isInLimitRect()) {
        onTouchCancle(touch, event);
        return;
    }
    EventSprite::onTouchEnded(touch, event);
}

void MoveSprite::onTouchCancle(Touch* touch, Event* event) {
    // A cancel sends the sprite home whatever its move type, free and limited ones included.
    moveBack();
    EventSprite::onTouchCancle(touch, event);
}
