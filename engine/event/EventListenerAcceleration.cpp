/*
 * Builds acceleration listeners: create hands the callback to createInstance, and init moves it
 * into the public member, where it can still be replaced.
 */
#include "event/EventListenerAcceleration.h"

#include <utility>

#include "scene/Node.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    return createInstance<EventListenerAcceleration>(std::move(callback));
}

bool EventListenerAcceleration::init(Callback callback) {
    onAccelerationEvent = std::move(callback);
    return true;
}

}  // namespace engine
