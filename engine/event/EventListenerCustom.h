/*
 * Declares a listener tied to an event name. The name is taken by init, which refuses an empty
 * one, and has a getter but no setter; the callback is public and may be swapped.
 */
#pragma once

#include <functional>
#include <string>

#include "event/EventListener.h"

namespace engine {

class EventCustom;

// Gets the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    bool init(const std::string& eventName, Callback callback);
    EventListenerCustom() : EventListener(Type::Custom) {}

    const std::string& getEventName() const { return _eventName; }
    Callback onCustomEvent;

private:
    std::string _eventName;
};

}  // namespace engine
