/*
 * Moves one container behind a clipped view by finger, by glide and by move action. A touch runs
 * through onTouchBegan(), onTouchMoved() and endTouch(), which either schedules decelerate() or
 * slides the content back with relocateContainer(). The offset is stored only as the container's
 * position, so a first finger stops the glide and the slide before it starts to drag.
 * _scrollDistance carries the speed from the drag into the glide, and clampedOffset() defines the
 * range for both.
 */
#include "scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "action/ActionInterval.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "render/Renderer.h"

namespace engine {

namespace {

// The container's slide, found again by tag to be replaced or stopped.
constexpr int kScrollActionTag = 0x5c011;
// Names the glide's timer: schedule, unschedule and isScheduled must use the same key, or a glide
// could be neither found nor stopped.
const char* const kDecelerationKey = "ScrollView.decelerate";

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createInstance<ScrollView>(viewSize, container);
}

ScrollView* ScrollView::create() { return createInstance<ScrollView>(); }

bool ScrollView::init() { return init(Director::getInstance()->getWinSize()); }

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // Comes after Layer::init(), so that the view size replaces the size set there.
    setViewSize(viewSize);
    if (!container) {
        container = Layer::create();
        // Content as large as the view has the range 0 to 0 on both axes, so it rests in place
        // until it is given a larger size.
        container->setContentSize(viewSize);
    }
    setContainer(container);

    _listener = EventListenerTouchOneByOne::create();
    // The member is a plain pointer, so the view takes its own reference here and gives it back in
    // the destructor.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

ScrollView::~ScrollView() {
    if (_listener) {
        // The handlers capture `this`, so the dispatcher must drop the listener before the view is
        // gone.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
    }
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // Called on Node by name because this class's own setContentSize() would resize the container
    // instead.
    Node::setContentSize(size);
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO(), _viewSize));
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container.get()) return;
    // The new container may be held only by something inside the old one; this reference keeps it
    // alive while the old one is removed.
    RefPtr<Node> keep(container);
    if (_container) {
        // A glide belongs to the content that was thrown and must not carry on with the new
        // container.
        unschedule(kDecelerationKey);
        if (_container->getParent() == this) removeChild(_container.get());
    }
    _container = keep;
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2::ZERO());
    // Node's version puts the container on the scroll view itself; addChild() here sends other
    // nodes into the container.
    Node::addChild(container, 0);
}

void ScrollView::setContentSize(const Size& size) {
    // Layer::init sets a size before there is a container: that one is the node's own.
    if (!_container) {
        Node::setContentSize(size);
        return;
    }
    _container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Node::getContentSize();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // With bounce on, a jump or a drag may leave the range, and relocateContainer() brings the
    // content back later. Animated moves take the offset as given.
    _container->setPosition(_bounceable ? offset : clampedOffset(offset));
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2::ZERO(); }

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!_container) return;
    // Two moves running at once would both write the position, so the earlier slide ends first.
    _container->stopActionByTag(kScrollActionTag);
    auto* move = MoveTo::create(seconds, offset);
    move->setTag(kScrollActionTag);
    _container->runAction(move);
}

Vec2 ScrollView::minContainerOffset() const {
    const Size content = scaledContentSize();
    // A 300 × 200 view over 500 × 120 content gives x from -200 to 0 and y from 80 to 80: short
    // content is held at the top edge. The low end never exceeds the high end, as std::clamp
    // requires.
    return {std::min(0.0f, _viewSize.width - content.width), _viewSize.height - content.height};
}

Vec2 ScrollView::maxContainerOffset() const {
    const Size content = scaledContentSize();
    return {0, std::max(0.0f, _viewSize.height - content.height)};
}

Size ScrollView::scaledContentSize() const {
    if (!_container) return _viewSize;
    const Size& content = _container->getContentSize();
    // The range is in the view's points, so the container's scale counts: content 400 wide at
    // scale 0.5 takes up 200.
    return {content.width * _container->getScaleX(), content.height * _container->getScaleY()};
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // An axis outside the direction keeps its offset, so it never counts as out of range.
    Vec2 out = offset;
    const bool x = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const bool y = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    if (x) out.x = std::clamp(offset.x, low.x, high.x);
    if (y) out.y = std::clamp(offset.y, low.y, high.y);
    return out;
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 offset = getContentOffset();
    Vec2 target = clampedOffset(offset);
    // Content already in range starts no action, so callers need not check first.
    if (target != offset) setContentOffset(target, animated);
}

bool ScrollView::isScrolling() const {
    return isScheduled(kDecelerationKey) || (_container && _container->getActionByTag(kScrollActionTag));
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (_listener) _listener->setEnabled(enabled);
    if (!enabled) {
        // Held fingers are forgotten, so the next one down counts as the first again. A glide or
        // slide already running goes on.
        _touches.clear();
        _dragging = false;
        _touchMoved = false;
    }
}

bool ScrollView::isTouchEnabled() const { return _listener && _listener->isEnabled(); }

Vec2 ScrollView::alongDirection(const Vec2& v) const {
    switch (_direction) {
        case Direction::NONE: return Vec2::ZERO();
        case Direction::HORIZONTAL: return {v.x, 0};
        case Direction::VERTICAL: return {0, v.y};
        case Direction::BOTH: break;
    }
    return v;
}

// Leaves the content where it is, even past an edge; endTouch() sees to the return.
void ScrollView::stopScrolling() {
    unschedule(kDecelerationKey);
    if (_container) _container->stopActionByTag(kScrollActionTag);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    if (!_container) return false;
    Vec2 local = convertTouchToNodeSpace(touch);
    if (!Rect(Vec2::ZERO(), _viewSize).containsPoint(local)) return false;
    // The same touch is held once only, since the size of this list decides who drags.
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) _touches.push_back(touch);
    if (_touches.size() == 1) {
        // A finger on moving content catches it.
        stopScrolling();
        _touchPoint = local;
        _touchMoved = false;
        _dragging = true;
        _scrollDistance = Vec2::ZERO();
    }
    // Further fingers are claimed as well, though they start no drag of their own.
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (_touches.size() != 1 || _touches.front() != touch || !_dragging || !_container) return;
    Vec2 point = convertTouchToNodeSpace(touch);
    // A NaN would enter the container's position and stay in the offsets later added to it.
    if (std::isnan(point.x) || std::isnan(point.y)) return;
    // Measured in the view's space, which stays put while the container moves under the finger.
    Vec2 move = alongDirection(point - _touchPoint);
    _touchPoint = point;
    _touchMoved = true;
    // The glide carries on the finger's last frame of movement, however many moves it came in.
    const unsigned frame = Director::getInstance()->getTotalFrames();
    // Moves of 4 and 6 points in one frame add up to 10; a move of 3 in the next frame starts
    // again at 3.
    _scrollDistance = frame == _lastMoveFrame ? _scrollDistance + move : move;
    _lastMoveFrame = frame;
    setContentOffset(getContentOffset() + move);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) { endTouch(touch); }

void ScrollView::onTouchCancelled(Touch* touch, Event*) { endTouch(touch); }

void ScrollView::endTouch(Touch* touch) {
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    // The touch may have been dropped already by onExit() or setTouchEnabled(false).
    if (it == _touches.end()) return;
    const bool last = _touches.size() == 1;
    _touches.erase(it);
    if (!last) return;
    // A finger that rested before lifting throws nothing.
    const bool thrown = Director::getInstance()->getTotalFrames() - _lastMoveFrame <= kThrowFrames;
    if (_touchMoved && thrown && _scrollDistance != Vec2::ZERO()) {
        schedule([this](float dt) { decelerate(dt); }, kDecelerationKey);
    } else {
        relocateContainer(true);
    }
    // decelerate() gives up while this is set, so it must be false by the first tick.
    _dragging = false;
    _touchMoved = false;
}

// Each tick moves the content by the current speed, then lowers the speed. At 30 frames a second
// `frames` is 2: the content moves twice _scrollDistance and the speed falls to 0.95² = 0.9025 of
// itself.
void ScrollView::decelerate(float dt) {
    if (_dragging || !_container) {
        unschedule(kDecelerationKey);
        return;
    }
    // The glide is measured in 1/60 s frames, so that it covers the same ground at any frame rate.
    const float frames = dt * 60;
    const Vec2 wanted = getContentOffset() + _scrollDistance * frames;
    const Vec2 inRange = clampedOffset(wanted);
    bool done;
    if (_bounceable) {
        _container->setPosition(wanted);
        // In range, 0.95 of the speed is left after 1/60 s; past an edge, 0.95 × 0.5 = 0.475.
        float rate = std::pow(kDecelerationRate, frames);
        // Past an edge the content slows much faster, as if pulled back.
        if (inRange != wanted) rate *= std::pow(0.5f, frames);
        _scrollDistance = _scrollDistance * rate;
        const Vec2 out = wanted - inRange;
        // In a view 200 points high the glide ends once the content is 40 or more points past the
        // top or bottom edge.
        done = std::fabs(out.x) >= _viewSize.width * kOvershootRatio ||
               std::fabs(out.y) >= _viewSize.height * kOvershootRatio;
    } else {
        _container->setPosition(inRange);
        _scrollDistance = _scrollDistance * std::pow(kDecelerationRate, frames);
        done = inRange != wanted;  // stopped by the edge
    }
    // Both axes must be slow. From 10 points a frame, the speed falls below 1 after 45 frames of
    // 1/60 s.
    done = done || (std::fabs(_scrollDistance.x) <= kStopSpeed && std::fabs(_scrollDistance.y) <= kStopSpeed);
    if (done) {
        unschedule(kDecelerationKey);
        relocateContainer(true);
    }
}

void ScrollView::addChild(Node* child, int localZOrder) {
    // The container itself must not be added to itself, so it goes to Node::addChild() below.
    if (_container && child != _container.get()) {
        _container->addChild(child, localZOrder);
        return;
    }
    Node::addChild(child, localZOrder);
}

void ScrollView::onExit() {
    // Fingers are not followed off stage; their ends may never come.
    _touches.clear();
    _dragging = false;
    _touchMoved = false;
    Layer::onExit();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    if (!_clippingToBounds) {
        Layer::visit(renderer, parentToTarget);
        return;
    }
    // The clip rectangle is in the view's own space, so it needs the node's transform on top of
    // the parent's; Layer::visit() is handed the parent's alone. The push and the pop must stay
    // paired around it.
    renderer->pushClipRect(Rect(Vec2::ZERO(), _viewSize), parentToTarget.concat(getNodeToParentTransform()));
    Layer::visit(renderer, parentToTarget);
    renderer->popClip();
}

}  // namespace engine
