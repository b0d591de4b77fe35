/*
 * Turns the touches of a one-by-one listener into press states and callback events for a UI node.
 * The finger accepted in onTouchBegan is kept in _heldTouch, and later events of other fingers are
 * ignored. Each event goes first to the widget ancestors through interceptTouchEvent and then to
 * the callback, unless an ancestor has called handOverTouch; from then on only the ancestors hear
 * of that finger. Changes of the pressed or enabled state reach subclasses through
 * onPressStateChanged.
 */
#include "ui/Widget.h"

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"

namespace engine::ui {

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

Widget* Widget::create() { return createInstance<Widget>(); }

Widget::Widget() = default;

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// The listener's functions hold a bare this pointer, so it must leave the dispatcher before the
// widget is gone.
Widget::~Widget() { unregisterTouchListener(); }

void Widget::addTouchEventListener(const TouchEventCallback& callback) { _callback = callback; }

// Switching off drops a held finger without reporting CANCELED. Switching on while off stage only
// sets the flag, and onEnter registers the listener later.
void Widget::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (!enabled) {
        unregisterTouchListener();
        setHighlighted(false);
        _holdingTouch = false;
        _heldTouch.reset();
    } else if (isRunning()) {
        registerTouchListener();
    }
}

void Widget::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Written directly, not through setHighlighted, so that onPressStateChanged runs once for both
    // changes.
    if (!enabled) _highlighted = false;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool Widget::isVisibleOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO(), getContentSize()).containsPoint(local);
}

bool Widget::canTakeTouchAt(const Vec2& worldPoint) const {
    if (!_touchEnabled || !_enabled || !isVisibleOnScreen() || !hitTest(worldPoint)) return false;
    // A widget scrolled out of a clipping ancestor's view is still hit by its own rectangle, so
    // each clipping widget up to the root must contain the point too.
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->clipsChildren() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

EventListenerTouchOneByOne* Widget::getTouchListener() const { return _listener.get(); }

void Widget::handOverTouch() {
    if (!_holdingTouch || _touchHandedOver) return;
    // Set before the callback runs, so a second call for the same finger does nothing. The finger
    // stays held, and its later events still reach the ancestors.
    _touchHandedOver = true;
    setHighlighted(false);
    reportTouchEvent(TouchEventType::CANCELED);
}

void Widget::onEnter() {
    Node::onEnter();
    if (_touchEnabled) registerTouchListener();
}

void Widget::onExit() {
    // A button held while its screen leaves must not come back pressed.
    _holdingTouch = false;
    _heldTouch.reset();
    setHighlighted(false);
    Node::onExit();
}

void Widget::registerTouchListener() {
    // The listener is made once and reused when the widget enters the stage again; the check for
    // isRegistered below keeps it from being added twice.
    if (!_listener) {
        _listener = EventListenerTouchOneByOne::create();
        _listener->setSwallowTouches(_swallowTouches);
        _listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        _listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        _listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        _listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    }
    if (!_listener->isRegistered()) dispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Widget::unregisterTouchListener() {
    if (_listener && _listener->isRegistered()) dispatcher()->removeEventListener(_listener);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // One finger at a time; a hold whose finger the listener no longer has (its listener was
    // removed meanwhile) is over.
    if (_holdingTouch && _heldTouch && _listener->hasClaimed(_heldTouch.get())) return false;
    if (!canTakeTouchAt(touch->getLocation())) return false;
    // An interceptor or the callback may remove the widget; this reference keeps it alive until
    // the method returns.
    RefPtr<Widget> keep(this);
    _holdingTouch = true;
    _heldTouch = touch;
    _touchHandedOver = false;
    _touchBeganPosition = _touchMovePosition = touch->getLocation();
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    // An ancestor may already have taken the finger over during the propagation. The callback then
    // got CANCELED with no BEGAN before it, and the touch is still claimed so that the ancestor
    // goes on receiving it.
    if (!_touchHandedOver) reportTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!_holdingTouch || touch != _heldTouch.get()) return;
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    if (!_touchHandedOver) setHighlighted(hitTest(_touchMovePosition));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    if (!_touchHandedOver) reportTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!_holdingTouch || touch != _heldTouch.get()) return;
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    // The hold is cleared before anyone is told, so a callback already finds the widget free and
    // unpressed.
    _holdingTouch = false;
    _heldTouch.reset();
    setHighlighted(false);
    // Lifted over the widget while it could still take a touch there: a release inside.
    bool inside = canTakeTouchAt(_touchEndPosition);
    TouchEventType type = inside ? TouchEventType::ENDED : TouchEventType::CANCELED;
    propagateTouchEvent(type, touch);
    if (!_touchHandedOver) reportTouchEvent(type);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!_holdingTouch || touch != _heldTouch.get()) return;
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    _holdingTouch = false;
    _heldTouch.reset();
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    if (!_touchHandedOver) reportTouchEvent(TouchEventType::CANCELED);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::reportTouchEvent(TouchEventType type) {
    if (!_callback) return;
    // A copy: the callback may replace itself while it runs.
    TouchEventCallback callback = _callback;
    callback(this, type);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    // The ancestors are collected with references first, because an interceptor may change the
    // tree. They are then called from the nearest to the outermost.
    std::vector<RefPtr<Widget>> above;
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) above.emplace_back(widget);
    }
    for (auto& widget : above) widget->interceptTouchEvent(type, this, touch);
}

}  // namespace engine::ui
