#pragma once

#include <utility>
#include <vector>

#include "event/Event.h"

namespace engine {

class Touch;

// A phase of one or more fingers. One-by-one listeners get it once per finger.
class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    explicit EventTouch(EventCode code, std::vector<Touch*> touches = {})
        : Event(Type::Touch), _code(code), _touches(std::move(touches)) {}

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

}  // namespace engine
