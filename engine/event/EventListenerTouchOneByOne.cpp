/*
 * Creates the per-finger touch listener and tells whether it holds a finger.
 */
#include "event/EventListenerTouchOneByOne.h"

#include <algorithm>

#include "scene/Node.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createInstance<EventListenerTouchOneByOne>();
}

// Compares object addresses, not finger ids, so a new Touch that reuses an id does not match.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::any_of(_claimedTouches.begin(), _claimedTouches.end(),
                       [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

}  // namespace engine
