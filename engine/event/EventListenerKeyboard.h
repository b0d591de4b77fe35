/*
 * Declares a key listener with one callback for presses and one for releases; both start empty and
 * are assigned after creation, since init takes nothing and always succeeds.
 */
#pragma once

#include <functional>

#include "event/EventKeyboard.h"
#include "event/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
