/*
 * Holds a callback and the pressed and enabled flags that a menu reads and sets through the item's
 * methods.
 */
#include "scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem;
    if (item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove the item (and the menu) from the tree.
    RefPtr<MenuItem> keep(this);
    // The callback may call setCallback() on this item, which would destroy the function while it
    // runs; the copy prevents that.
    Callback callback = _callback;
    callback(this);
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // An item scaled to zero has no inverse transform, so the converted point is NaN and misses
    // the rectangle.
    return Rect(Vec2::ZERO(), getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine
