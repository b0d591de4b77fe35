#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"
#include "event/EventListener.h"
#include "event/Touch.h"

namespace engine {

class Event;

// Gets each finger on its own. A finger is offered with onTouchBegan; returning true claims it,
// and only a claimed finger is reported to onTouchMoved / onTouchEnded / onTouchCancelled.
// A swallowing listener hides the fingers it claims from every listener behind it; a finger it
// does not claim goes on to the others.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // May change at any time, also while a finger is claimed; it applies from the next event on.
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;
    bool _swallowTouches = false;
    std::vector<RefPtr<Touch>> _claimedTouches;
};

}  // namespace engine
