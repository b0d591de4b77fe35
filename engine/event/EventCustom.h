#pragma once

#include <string>
#include <utility>

#include "event/Event.h"

namespace engine {

// An event known by its name, carrying an optional pointer the sender and receivers agree on.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName, void* userData = nullptr)
        : Event(Type::Custom), _eventName(std::move(eventName)), _userData(userData) {}

    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData;
};

}  // namespace engine
