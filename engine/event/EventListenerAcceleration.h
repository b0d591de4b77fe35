/*
 * Declares the accelerometer listener, a plain callback holder: registration and pause state live
 * in the base, and init accepts whatever function it is given, even an empty one.
 */
#pragma once

#include <functional>

#include "event/Acceleration.h"
#include "event/EventListener.h"

namespace engine {

class Event;

// Every registered, enabled acceleration listener gets every reading.
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(Callback callback);
    bool init(Callback callback);
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}

    Callback onAccelerationEvent;
};

}  // namespace engine
