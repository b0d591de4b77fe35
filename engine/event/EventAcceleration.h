#pragma once

#include "event/Acceleration.h"
#include "event/Event.h"

namespace engine {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::Acceleration), _acceleration(acceleration) {}

    const Acceleration& getAcceleration() const { return _acceleration; }

private:
    friend class EventDispatcher;  // hands the listeners a mutable copy of the reading
    Acceleration _acceleration;
};

}  // namespace engine
