/*
 * Routes one finger at a time to the menu's items through a touch listener that lives as long as
 * the menu. A touch that begins on an item sets the tracking flag, each move selects whatever item
 * is under the finger, and the end or a cancel clears both. Selection changes go through select()
 * while a finger moves, so at most one item is held as selected.
 */
#include "scene/Menu.h"

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "scene/MenuItem.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu;
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2::ZERO());
    for (MenuItem* item : items) addChild(item);
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    // The handlers capture a bare pointer to the menu, so the destructor has to take the listener
    // off the dispatcher.
    _listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    _listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    _listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

Menu::~Menu() {
    if (_listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Removing the pressed item drops it from the selection first, so lifting the finger cannot
    // activate it. Tracking goes on, and the finger may still slide to another item.
    if (child && child == _selectedItem.get()) {
        _selectedItem->unselected();
        _selectedItem.reset();
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // A finger held while the menu leaves must not leave an item pressed.
    if (_tracking) {
        if (_selectedItem) _selectedItem->unselected();
        _selectedItem.reset();
        _tracking = false;
    }
    Layer::onExit();
}

bool Menu::onTouchBegan(Touch* touch) {
    if (_tracking || !_enabled) return false;
    // itemAt() checks only the item's own visibility, so a hidden ancestor has to be found here.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    _tracking = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (_tracking) select(itemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!_tracking) return;
    // The callback may free the menu or change its selection, so the menu is held, the item is
    // copied and the tracking state is cleared before activate() runs.
    RefPtr<Menu> keep(this);
    select(itemAt(touch->getLocation()));
    RefPtr<MenuItem> item = _selectedItem;
    _tracking = false;
    if (item) {
        item->unselected();
        _selectedItem.reset();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem.reset();
    _tracking = false;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) {
    // Children are sorted lazily, so a change since the last draw must be applied before hit
    // testing. Going backwards then tries the front first: of two overlapping items with equal z,
    // the one added later wins.
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moving within the same item returns here, so selected() is not called again for every move.
    if (item == _selectedItem.get()) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (item) item->selected();
}

}  // namespace engine
