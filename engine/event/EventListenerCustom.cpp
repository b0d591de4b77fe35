#include "event/EventListenerCustom.h"

#include <utility>

#include "scene/Node.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return createInstance<EventListenerCustom>(eventName, std::move(callback));
}

// A listener without a name could never be reached.
bool EventListenerCustom::init(const std::string& eventName, Callback callback) {
    if (eventName.empty()) return false;
    _eventName = eventName;
    onCustomEvent = std::move(callback);
    return true;
}

}  // namespace engine
