/*
 * Shows part of a larger inner container through a clipped view and moves that container by finger
 * or by timed scrolls. Children added to the view go into the container. Touches on the view
 * itself and those passed on by child widgets run through the same begin, move and end steps,
 * which follow one touch at a time. A new touch stops a timed scroll, and letting go past an edge
 * starts one that brings the container back.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr const char* kAutoScrollKey = "ui.ScrollView.autoScroll";

}  // namespace

ScrollView* ScrollView::create() { return createInstance<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    _inner = Layout::create();
    // The base version is named on purpose: this class's own addChild would try to add the
    // container to itself.
    Layout::addChild(_inner.get(), 0);
    return true;
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { _inner->setPosition(position); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Never smaller than the view, so the container can always cover it.
    Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the container's top edge where it was.
    float top = _inner->getPositionY() + _inner->getContentSize().height;
    _inner->setContentSize(fitted);
    // y is the lower edge, so growth goes downwards: a container at y 0 growing from 200 to 500
    // high has its top at 200 and moves to 200 - 500 = -300.
    _inner->setPosition(clampToRange(Vec2(_inner->getPositionX(), top - fitted.height)));
}

void ScrollView::setContentSize(const Size& size) {
    // Until init has made the container there is only the view's own size to set.
    if (!_inner) {
        Layout::setContentSize(size);
        return;
    }
    // The gap between the two top edges, measured before the size changes and restored after. A
    // container 500 high at y -300 in a view 200 high has gap 0; at a view height of 250 it moves
    // to 250 - 0 - 500 = -250.
    float fromTop = getContentSize().height - (_inner->getPositionY() + _inner->getContentSize().height);
    Layout::setContentSize(size);
    Size inner = _inner->getContentSize();
    Size fitted(std::max(inner.width, size.width), std::max(inner.height, size.height));
    _inner->setContentSize(fitted);
    _inner->setPosition(clampToRange(Vec2(_inner->getPositionX(), size.height - fromTop - fitted.height)));
}

// The positions at which the container leaves no gap. For a view 200 high and a container 500 high
// y runs from -300, showing the top, to 0, showing the bottom. If both are the same size the range
// is just 0.
Rect ScrollView::scrollRange() const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    float minX = std::min(0.0f, view.width - inner.width);
    float minY = std::min(0.0f, view.height - inner.height);
    return Rect(minX, minY, -minX, -minY);
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    Rect range = scrollRange();
    return Vec2(std::clamp(position.x, range.getMinX(), range.getMaxX()),
                std::clamp(position.y, range.getMinY(), range.getMaxY()));
}

// Drops movement the view does not scroll along. With NONE nothing is left, so a drag never
// starts.
Vec2 ScrollView::alongDirection(const Vec2& v) const {
    switch (_direction) {
        case Direction::NONE: return Vec2::ZERO();
        case Direction::HORIZONTAL: return Vec2(v.x, 0);
        case Direction::VERTICAL: return Vec2(0, v.y);
        case Direction::BOTH: break;
    }
    return v;
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    Rect range = scrollRange();
    _inner->setPosition(clampToRange(Vec2(range.getMinX() * percent / 100, _inner->getPositionY())));
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    Rect range = scrollRange();
    // Percent counts from the top, while y is lowest there: with a range of -300 to 0, 0 percent
    // gives -300, 25 gives -225 and 100 gives 0.
    _inner->setPosition(clampToRange(Vec2(_inner->getPositionX(), range.getMinY() * (1 - percent / 100))));
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    Rect range = scrollRange();
    autoScrollTo(Vec2(range.getMinX() * percent / 100, _inner->getPositionY()), time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    Rect range = scrollRange();
    autoScrollTo(Vec2(_inner->getPositionX(), range.getMinY() * (1 - percent / 100)), time, attenuated);
}

void ScrollView::autoScrollTo(const Vec2& target, float time, bool attenuated) {
    stopAutoScroll();
    // A percent below 0 or above 100 ends at the edge.
    Vec2 to = clampToRange(target);
    // Moves at once, which also keeps a zero time out of the division in stepAutoScroll.
    if (time <= 0) {
        _inner->setPosition(to);
        return;
    }
    _autoScrolling = true;
    _autoAttenuated = attenuated;
    _autoFrom = _inner->getPosition();
    _autoTo = to;
    _autoTime = time;
    _autoElapsed = 0;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    _autoElapsed += dt;
    // Frame steps summed in floats fall a hair short of the whole time.
    float t = _autoElapsed >= _autoTime - 1e-4f ? 1 : _autoElapsed / _autoTime;
    // Attenuated scrolls start fast and slow down: at half the time, 1 - 0.5 * 0.5 * 0.5 = 0.875
    // of the way is done.
    float eased = _autoAttenuated ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    _inner->setPosition(_autoFrom + (_autoTo - _autoFrom) * eased);
    if (t >= 1) stopAutoScroll();
}

void ScrollView::stopAutoScroll() {
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::addChild(Node* child, int localZOrder) { _inner->addChild(child, localZOrder); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Children live in the container, so they are removed there; anything else, the container
    // included, goes to the base class.
    if (child && child->getParent() == _inner.get()) {
        _inner->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::onExit() {
    // Forgets the finger, so that later moves of that touch are ignored and no bounce back starts.
    _dragTouch.reset();
    _dragging = false;
    Layout::onExit();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the base class refuses never becomes a drag.
    if (!Layout::onTouchBegan(touch, event)) return false;
    dragBegan(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    dragMoved(touch, this);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    dragEnded(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    dragEnded(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A view that takes no touches itself is not dragged through its children either.
    if (!isTouchEnabled() || !isEnabled()) return;
    switch (type) {
        case TouchEventType::BEGAN: dragBegan(touch); break;
        case TouchEventType::MOVED: dragMoved(touch, sender); break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: dragEnded(touch); break;
    }
}

void ScrollView::dragBegan(Touch* touch) {
    // Touching moving content halts it where it is.
    stopAutoScroll();
    _dragTouch = touch;
    _dragStart = touch->getLocation();
    _dragging = false;
}

void ScrollView::dragMoved(Touch* touch, Widget* sender) {
    // Only the touch that began last is followed; moves of other fingers are ignored.
    if (touch != _dragTouch.get()) return;
    if (_dragging) {
        dragBy(alongDirection(touch->getDelta()));
        return;
    }
    Vec2 moved = alongDirection(touch->getLocation() - _dragStart);
    // The view's own finger drags at once; a child's only once it clearly slides.
    float threshold = sender == this ? 0 : kDragThreshold;
    // Only movement along the scroll direction counts, so a sideways slide on a vertical view is
    // left to the child.
    if (moved == Vec2::ZERO() || moved.length() <= threshold) return;
    _dragging = true;
    // Where the finger would have the container without the edges' resistance.
    Vec2 shown = _inner->getPosition();
    Vec2 inside = clampToRange(shown);
    // Undoes the half speed of dragBy: a container shown 10 past the edge means a finger 20 past
    // it. Without this, catching the container during its bounce back would make it jump.
    _fingerPosition = inside + (shown - inside) * 2.0f;
    if (sender != this) sender->handOverTouch();
    // The whole way since the touch began is applied, so the distance spent reaching the threshold
    // is not lost.
    dragBy(moved);
}

void ScrollView::dragEnded(Touch* touch) {
    if (touch != _dragTouch.get()) return;
    _dragTouch.reset();
    // A tap that never became a drag leaves the container where it is.
    if (!_dragging) return;
    _dragging = false;
    Vec2 inside = clampToRange(_inner->getPosition());
    // Only a container left past an edge needs bringing back.
    if (inside != _inner->getPosition()) autoScrollTo(inside, kBounceBackTime, true);
}

void ScrollView::dragBy(const Vec2& delta) {
    // The finger's position is kept unclamped: 40 past an edge shows the container 20 past it, or
    // at the edge with bounce off, and the finger must come back those 40 before the container
    // moves inside again.
    _fingerPosition += delta;
    Vec2 inside = clampToRange(_fingerPosition);
    // Past an edge the container follows the finger at half speed.
    _inner->setPosition(_bounce ? inside + (_fingerPosition - inside) * 0.5f : inside);
}

}  // namespace engine::ui
