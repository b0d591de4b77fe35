/*
 * Turns one or two tracked fingers into moving, turning and scaling a picture. The touch start
 * records the reference point, distance and finger line; each move compares the fingers with
 * these, stores the new values and applies the difference. Turning and scaling share a pivot and
 * correct the position afterwards so that the pivot stays put on the screen. The state before the
 * first tracked touch is kept for resetSprite.
 */
#include "widgets/MultiSprite.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "director/Director.h"
#include "event/Touch.h"

using namespace engine;

MultiSprite::MultiSprite() {
    Size window = Director::getInstance()->getWinSize();
    moveRect = Rect(0, 0, window.width, window.height);
}

MultiSprite* MultiSprite::create(const std::string& path) {
    return createWith<MultiSprite>([&](MultiSprite* s) { return s->initWithFile(path); });
}

MultiSprite* MultiSprite::createWithTex(Texture2D* texture) {
    return createWith<MultiSprite>([&](MultiSprite* s) { return s->initWithTexture(texture); });
}

bool MultiSprite::initWithFile(const std::string& path) {
    if (!EventSprite::initWithFile(path)) return false;
    // onTouchBegan compares this rectangle with world points, and it does not follow the sprite
    // when that moves.
    focusRect = Rect(Vec2::ZERO(), getContentSize());
    return true;
}

void MultiSprite::setCenterPoint(const Vec2& point) {
    pivots.clear();
    pivots.push_back(point);
}

bool MultiSprite::isInUse(Touch* touch) const {
    return std::any_of(touches.begin(), touches.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

bool MultiSprite::onTouchBegan(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    // A finger outside the focus is swallowed while the sprite is being handled, else left alone.
    if (!focusRect.containsPoint(location)) return !touches.empty();
    // A third finger is taken but not tracked, so onTouchMoved ignores it and the two-finger
    // gesture goes on undisturbed.
    if (touches.size() >= 2) return true;
    if (!isInUse(touch)) touches.emplace_back(touch);

    if (touches.size() == 1) {
        if (initialState.empty()) {
            // Kept in world coordinates, so a reset finds the same place on the screen even if the
            // parent has moved since.
            initialState.push_back(getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition());
            initialState.push_back(getAnchorPoint());
            initialScale = getScale();
        }
        lastMidpoint = location;
    } else {
        const Vec2 a = touches[0]->getLocation();
        const Vec2 b = touches[1]->getLocation();
        lastMidpoint = a.midpoint(b);
        lastDistance = a.distance(b);
        lastFingerVector = a - b;
    }
    return true;
}

void MultiSprite::onTouchMoved(Touch* touch, Event*) {
    if (!isInUse(touch)) return;
    if (touches.size() == 1) {
        const Vec2 location = touch->getLocation();
        const Vec2 delta = location - lastMidpoint;
        lastMidpoint = location;
        move(delta);
        return;
    }
    const Vec2 a = touches[0]->getLocation();
    const Vec2 b = touches[1]->getLocation();
    // Must be up to date before rote and scale, which turn and scale about this point when no
    // fixed pivot is set.
    lastMidpoint = a.midpoint(b);
    const float distance = a.distance(b);
    const float change = distance - lastDistance;
    lastDistance = distance;
    const Vec2 fingers = a - b;
    // The signed turn from the last finger line to this one; lines that stay parallel give
    // exactly 0, so a straight pinch never turns the photo.
    const float angle = std::atan2(fingers.cross(lastFingerVector), fingers.dot(lastFingerVector));
    lastFingerVector = fingers;
    log("ro==%f,dis==%f", static_cast<double>(angle * change), static_cast<double>(change));
    // A counter-clockwise finger turn gives a negative angle, matching setRotation, which counts
    // clockwise: from line (100, 0) to (0, 100) the angle is -90 degrees.
    rote(angle / 3.1415926f * 180);
    scale(change);
}

void MultiSprite::onTouchEnded(Touch* touch, Event*) {
    auto it = std::find_if(touches.begin(), touches.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
    if (it != touches.end()) touches.erase(it);
    // The finger left on the picture goes on moving it from where it is, without a jump.
    if (touches.size() == 1) lastMidpoint = touches[0]->getLocation();
}

void MultiSprite::onTouchCancle(Touch* touch, Event* event) { onTouchEnded(touch, event); }

Vec2 MultiSprite::pivot() const { return pivots.empty() ? lastMidpoint : pivots.front(); }

void MultiSprite::keepOnScreen(const Vec2& local, const Vec2& world) {
    const Vec2 now = convertToWorldSpace(local);
    setPosition(getPosition() - now + world);
}

void MultiSprite::rote(float degrees) {
    const Vec2 p = pivot();
    const Vec2 q = convertToNodeSpace(p);
    const Size& size = getContentSize();
    // Makes the pivot the anchor, since a node turns about its anchor: in a 200 by 100 picture a
    // pivot at local (50, 50) gives (0.25, 0.5). Changing the anchor shifts the picture, so the
    // position is corrected before the turn.
    setAnchorPoint(Vec2(q.x / size.width, q.y / size.height));
    keepOnScreen(q, p);
    setRotation(getRotation() + degrees);
}

void MultiSprite::scale(float distanceChange) {
    const Size& size = getContentSize();
    const float s = getScale() + distanceChange / std::sqrt(size.width * size.width + size.height * size.height);
    // A step out of range is dropped whole, not cut to the limit. With a 300 by 400 picture the
    // diagonal is 500, so spreading the fingers by 50 adds 0.1; at scale 1.45 that would be 1.55,
    // and the scale stays 1.45.
    if (s < minScale || s > maxScale) return;
    const Vec2 p = pivot();
    const Vec2 q = convertToNodeSpace(p);
    setScale(s);
    keepOnScreen(q, p);
}

void MultiSprite::move(const Vec2& delta) {
    const Size& size = getContentSize();
    // The centre is computed from the content size because rote moves the anchor, so the position
    // need not be the centre.
    const Vec2 next = convertToWorldSpace(Vec2(size.width / 2, size.height / 2)) + delta;
    // Only steps that lead further out are refused, so a centre already outside can still come
    // back. A refusal on one axis drops the step on the other axis too.
    if ((delta.y > 0 && next.y > moveRect.getMaxY()) || (delta.y < 0 && next.y < moveRect.getMinY()) ||
        (delta.x > 0 && next.x > moveRect.getMaxX()) || (delta.x < 0 && next.x < moveRect.getMinX())) {
        return;
    }
    setPosition(getPosition() + delta);
}

void MultiSprite::resetSprite() {
    // The saved state is not cleared here, so later resets return to the same first state.
    if (initialState.size() < 2) return;
    setPosition(getParent() ? getParent()->convertToNodeSpace(initialState[0]) : initialState[0]);
    setAnchorPoint(initialState[1]);
    setScale(initialScale);
    setRotation(0);
}
