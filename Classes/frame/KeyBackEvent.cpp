/*
 * Turns a released back key into one custom event that handlers answer in turn. Each handler is
 * wrapped in a listener tied to its owner's place in the scene graph, and the shared flag tells
 * later wrappers that the key is already taken. The handler list mirrors those listeners so that
 * they can be found again by owner.
 */
#include "frame/KeyBackEvent.h"

#include <algorithm>

#include "director/Director.h"
#include "event/EventCustom.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerCustom.h"
#include "event/EventListenerKeyboard.h"

using namespace engine;

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

bool KeyBackEvent::onBackFalag = false;

KeyBackEvent* KeyBackEvent::getInstance() {
    static KeyBackEvent* instance = new KeyBackEvent();
    instance->installKeyListener();
    return instance;
}

KeyBackEvent::KeyBackEvent() {
    _keyListener = EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [](EventKeyboard::KeyCode key, Event*) {
        if (key == EventKeyboard::KeyCode::Back) KeyBackEvent::getInstance()->dispatchBack();
    };
}

void KeyBackEvent::installKeyListener() {
    // Runs on every getInstance call; the check keeps the listener from being added twice.
    if (!_keyListener->isRegistered()) dispatcher()->addEventListenerWithFixedPriority(_keyListener.get(), 1);
}

void KeyBackEvent::dispatchBack() {
    // Must precede the broadcast: a true left by the previous key would make every wrapper skip
    // its handler.
    onBackFalag = false;
    dispatcher()->dispatchCustomEvent(kEventName);
}

void KeyBackEvent::addBackEvent(const std::function<bool()>& handler, Node* owner) {
    if (!owner) return;
    // Forget registrations the engine has dropped meanwhile (their owners may be gone).
    std::erase_if(_handlers, [](const Handler& h) { return !h.listener->isRegistered(); });
    // The event itself is not stopped. With answers false, true, true, the third handler is never
    // called, because the flag is already set.
    EventListenerCustom* listener = EventListenerCustom::create(kEventName, [handler](EventCustom*) {
        if (!onBackFalag && handler) onBackFalag = handler();
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    _handlers.push_back({owner, listener});
}

void KeyBackEvent::removeEvent(Node* owner) {
    std::vector<Handler> removed;
    auto split = std::stable_partition(_handlers.begin(), _handlers.end(),
                                       [owner](const Handler& h) { return h.owner != owner; });
    // Holds references to the listeners, so they stay valid after their list entries are erased.
    removed.assign(std::make_move_iterator(split), std::make_move_iterator(_handlers.end()));
    _handlers.erase(split, _handlers.end());
    for (Handler& h : removed) dispatcher()->removeEventListener(h.listener.get());
}
