/*
 * Keeps the registered listeners and the fingers that are down, and offers events to listeners in
 * a fixed order: negative fixed priorities, scene-graph listeners from front to back, then the
 * remaining fixed priorities. A dispatch first collects the matching listeners, then checks each
 * one again just before calling it, since handlers may add, remove or pause listeners. Touches
 * come in by finger id: a listener claims a finger when it goes down, and only listeners with a
 * claim are offered its later events. The public methods mostly forward to Impl, which holds the
 * state.
 */
#include "event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "director/Director.h"
#include "director/TransitionScene.h"
#include "event/EventAcceleration.h"
#include "event/EventCustom.h"
#include "event/EventListenerAcceleration.h"
#include "event/EventListenerCustom.h"
#include "event/EventListenerKeyboard.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/EventTouch.h"
#include "event/Touch.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine {

namespace {

// A listener as it stood when a dispatch collected it; the registration number tells whether it
// was removed (or removed and registered again) since.
struct Candidate {
    // Holds a reference, so a listener removed by an earlier handler still exists when deliverable
    // looks at it.
    RefPtr<EventListener> listener;
    unsigned registration;
};

// A finger that is down. It is kept even when ignored or when dispatch is disabled, so that its
// later moves and its end are matched to the right entry.
struct Finger {
    int id;
    RefPtr<Touch> touch;
    bool ignored;  // went down while another finger was down and multi-touch was off
};

// The roots to walk, front-most first: the running scene, or during a transition the transition
// (its own children are drawn on top), then the incoming and then the outgoing scene.
std::vector<Node*> sceneRoots() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return {};
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        std::vector<Node*> roots{transition};
        if (transition->getInScene()) roots.push_back(transition->getInScene());
        if (transition->getOutScene()) roots.push_back(transition->getOutScene());
        return roots;
    }
    return {running};
}

}  // namespace

struct EventDispatcher::Impl {
    bool enabled = true;
    bool multipleTouch = false;
    // Raised before use, so the first registration is number 1. Registering a listener again gives
    // it a new number, which makes older candidates for it stale.
    unsigned registrationCounter = 0;
    unsigned walkCounter = 0;
    // Every registered listener, in order of registration; each holds one reference.
    std::vector<EventListener*> listeners;
    // The scene-graph listeners by node, in order of registration. The pointers here hold no
    // reference of their own, and a node's entry goes when its last listener does.
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    std::vector<Finger> fingers;

    void add(EventListener* listener, Node* node, int fixedPriority);
    void remove(EventListener* listener);
    template <class F>
    void forTarget(Node* target, bool recursive, const F& apply);

    std::vector<Candidate> collect(EventListener::Type type, const std::string* customName);
    void collectFrontToBack(Node* node, EventListener::Type type, const std::string* customName, unsigned walk,
                            std::vector<Candidate>& out);
    static bool matches(const EventListener* listener, EventListener::Type type, const std::string* customName);
    static bool deliverable(const Candidate& candidate);

    void dispatch(Event* event);
    void dispatchTouch(EventTouch* event, Touch* touch);
    void forgetClaims(const Touch* touch);

    Finger* findFinger(int id);
    void endFinger(int id, EventTouch::EventCode code, const Vec2* location);
};

// Takes one reference for as long as the listener is registered. A listener that is already
// registered is left as it is, so it must be removed before it can move to another node or
// priority.
void EventDispatcher::Impl::add(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener || listener->_registered) return;
    listener->retain();
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = node ? 0 : fixedPriority;
    // On a node that is not running the listener starts paused and hears nothing until
    // resumeEventListenersForTarget clears the flag.
    listener->_paused = node && !node->isRunning();
    listener->_registration = ++registrationCounter;
    listeners.push_back(listener);
    if (node) byNode[node].push_back(listener);
}

void EventDispatcher::Impl::remove(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    // The _registered check above ensures that find succeeds; erasing end() would be undefined
    // behaviour.
    listeners.erase(std::find(listeners.begin(), listeners.end(), listener));
    if (Node* node = listener->_node) {
        auto it = byNode.find(node);
        if (it != byNode.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            if (list.empty()) byNode.erase(it);
        }
    }
    listener->_registered = false;
    listener->_node = nullptr;
    listener->_fixedPriority = 0;
    listener->_paused = false;
    // Claims go with the registration, so a listener added again during the same touch does not
    // pick up its old finger.
    if (listener->_type == EventListener::Type::TouchOneByOne) {
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    }
    // Comes last because it may free the listener and whatever its closures hold. By now neither
    // the list nor the node index refers to it, so a destructor that calls back into the
    // dispatcher finds them consistent.
    listener->release();
}

// Applies a function to the node's own listeners and, if recursive, to those of its whole subtree,
// a parent before its children. The listeners are copied first, since removal changes the node's
// list and may erase its map entry.
template <class F>
void EventDispatcher::Impl::forTarget(Node* target, bool recursive, const F& apply) {
    if (!target) return;
    auto it = byNode.find(target);
    if (it != byNode.end()) {
        // Held, because removing the last reference may free closures that free other nodes.
        std::vector<RefPtr<EventListener>> own(it->second.begin(), it->second.end());
        for (auto& listener : own) apply(listener.get());
    }
    if (recursive) {
        // Held for the same reason: what apply sets off may change the child list or free a child
        // during the walk.
        std::vector<RefPtr<Node>> children(target->getChildren().begin(), target->getChildren().end());
        for (auto& child : children) forTarget(child.get(), true, apply);
    }
}

bool EventDispatcher::Impl::matches(const EventListener* listener, EventListener::Type type,
                                    const std::string* customName) {
    if (listener->_type != type) return false;
    // A null name means no filter. The cast relies on callers passing a name only together with
    // Type::Custom.
    return !customName || static_cast<const EventListenerCustom*>(listener)->getEventName() == *customName;
}

void EventDispatcher::Impl::collectFrontToBack(Node* node, EventListener::Type type, const std::string* customName,
                                               unsigned walk, std::vector<Candidate>& out) {
    // Drawing order: children of negative z, the node, the other children (each group by z, then
    // by arrival). Front-most first is the exact reverse.
    std::vector<Node*> children(node->getChildren());
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    auto child = children.rbegin();
    // Children with z -1, 0 and 2 are walked as 2, 0, then the node itself, then -1. The iterator
    // carries over to the last loop, which takes up the negative ones where this loop stopped.
    for (; child != children.rend() && (*child)->getLocalZOrder() >= 0; ++child) {
        collectFrontToBack(*child, type, customName, walk, out);
    }
    auto it = byNode.find(node);
    if (it != byNode.end()) {
        // Among listeners of one node, the one registered last comes first.
        for (auto l = it->second.rbegin(); l != it->second.rend(); ++l) {
            if (!matches(*l, type, customName)) continue;
            (*l)->_walk = walk;
            out.push_back({*l, (*l)->_registration});
        }
    }
    for (; child != children.rend(); ++child) collectFrontToBack(*child, type, customName, walk, out);
}

// Builds the calling order for one event. Fixed priorities 3, -5 and 0 plus one scene-graph
// listener give -5, the scene-graph listener, 0, 3. The sorts are stable, so equal priorities keep
// their order of registration.
std::vector<Candidate> EventDispatcher::Impl::collect(EventListener::Type type, const std::string* customName) {
    std::vector<Candidate> before, sceneGraph, after;
    bool anySceneGraph = false;
    for (EventListener* l : listeners) {
        if (!matches(l, type, customName)) continue;
        if (l->_node) {
            anySceneGraph = true;
        } else {
            (l->_fixedPriority < 0 ? before : after).push_back({l, l->_registration});
        }
    }
    auto byPriority = [](const Candidate& a, const Candidate& b) {
        return a.listener->_fixedPriority < b.listener->_fixedPriority;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (anySceneGraph) {
        // A fresh number for each walk marks the listeners it reaches, without clearing the marks
        // of earlier walks.
        unsigned walk = ++walkCounter;
        for (Node* root : sceneRoots()) collectFrontToBack(root, type, customName, walk, sceneGraph);
        // Running nodes the walk did not reach (under a scene that is not shown) come behind,
        // in order of registration.
        for (EventListener* l : listeners) {
            if (l->_node && l->_walk != walk && matches(l, type, customName)) {
                sceneGraph.push_back({l, l->_registration});
            }
        }
    }

    before.reserve(before.size() + sceneGraph.size() + after.size());
    for (auto& c : sceneGraph) before.push_back(std::move(c));
    for (auto& c : after) before.push_back(std::move(c));
    return before;
}

// Asked just before each call and not while collecting, because an earlier handler may have
// removed, disabled or paused this listener, or taken its node off stage.
bool EventDispatcher::Impl::deliverable(const Candidate& candidate) {
    const EventListener* l = candidate.listener.get();
    if (!l->_registered || l->_registration != candidate.registration) return false;
    if (!l->_enabled || l->_paused) return false;
    return !l->_node || l->_node->isRunning();
}

void EventDispatcher::Impl::dispatch(Event* event) {
    if (!enabled || !event) return;
    switch (event->getType()) {
        case Event::Type::Touch: {
            auto* touchEvent = static_cast<EventTouch*>(event);
            // The touches are held and run one after another through the full listener order.
            // Clearing _stopped each time means that a listener stopping one touch does not hide
            // the next one.
            std::vector<RefPtr<Touch>> touches(touchEvent->getTouches().begin(), touchEvent->getTouches().end());
            for (auto& touch : touches) {
                touchEvent->_stopped = false;
                dispatchTouch(touchEvent, touch.get());
            }
            return;
        }
        case Event::Type::Keyboard: {
            auto* key = static_cast<EventKeyboard*>(event);
            // The list is built once, before the first handler runs, so a listener that a handler
            // adds does not hear the current event.
            for (const Candidate& c : collect(EventListener::Type::Keyboard, nullptr)) {
                if (!deliverable(c)) continue;
                auto* l = static_cast<EventListenerKeyboard*>(c.listener.get());
                // A copy, so a handler may replace itself.
                auto handler = key->isPressed() ? l->onKeyPressed : l->onKeyReleased;
                if (!handler) continue;
                event->_currentTarget = l->_node;
                handler(key->getKeyCode(), event);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::Acceleration: {
            auto* acc = static_cast<EventAcceleration*>(event);
            for (const Candidate& c : collect(EventListener::Type::Acceleration, nullptr)) {
                if (!deliverable(c)) continue;
                auto handler = static_cast<EventListenerAcceleration*>(c.listener.get())->onAccelerationEvent;
                if (!handler) continue;
                event->_currentTarget = c.listener->_node;
                // The handler gets a pointer to the event's own reading, so a change made by one
                // listener is seen by those after it.
                handler(&acc->_acceleration, event);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::Custom: {
            auto* custom = static_cast<EventCustom*>(event);
            const std::string name = custom->getEventName();
            for (const Candidate& c : collect(EventListener::Type::Custom, &name)) {
                if (!deliverable(c)) continue;
                auto handler = static_cast<EventListenerCustom*>(c.listener.get())->onCustomEvent;
                if (!handler) continue;
                event->_currentTarget = c.listener->_node;
                handler(custom);
                if (event->isStopped()) break;
            }
            break;
        }
    }
    // Cleared so that the event does not keep pointing at a node once the handlers are done.
    event->_currentTarget = nullptr;
}

// Delivers one touch. On Began every deliverable listener is asked in turn until one swallows or
// stops the touch; later codes go only to listeners that claimed it.
void EventDispatcher::Impl::dispatchTouch(EventTouch* event, Touch* touch) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    for (const Candidate& c : collect(EventListener::Type::TouchOneByOne, nullptr)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(c.listener.get());
        if (code != Code::Began && !l->hasClaimed(touch)) continue;
        // A listener that is paused or disabled during a touch keeps its claim. It misses events
        // meanwhile and gets the following ones if it is resumed before the finger lifts.
        if (!deliverable(c)) continue;
        event->_currentTarget = l->_node;
        // Stays true for Moved, Ended and Cancelled, since only claimants get this far. Began
        // replaces it with the handler's answer, and a missing handler counts as a refusal.
        bool claimed = true;
        switch (code) {
            case Code::Began: {
                auto handler = l->onTouchBegan;
                claimed = handler && handler(touch, event);
                // A listener that went away inside its own handler does not hold the finger.
                if (claimed && deliverable(c) && !l->hasClaimed(touch)) l->_claimedTouches.emplace_back(touch);
                break;
            }
            case Code::Moved: {
                if (auto handler = l->onTouchMoved) handler(touch, event);
                break;
            }
            case Code::Ended: {
                if (auto handler = l->onTouchEnded) handler(touch, event);
                break;
            }
            case Code::Cancelled: {
                if (auto handler = l->onTouchCancelled) handler(touch, event);
                break;
            }
        }
        // Swallowing takes a claim: a swallowing listener that refuses Began lets the touch
        // through to those behind it. Once it claims, listeners behind it are not offered Began
        // and so have no claim to later events either.
        if (event->isStopped() || (claimed && l->isSwallowTouches())) break;
    }
    event->_currentTarget = nullptr;
    // Clears the claims of all listeners, including those that were passed over or not reached
    // because the event was stopped.
    if (code == Code::Ended || code == Code::Cancelled) forgetClaims(touch);
}

void EventDispatcher::Impl::forgetClaims(const Touch* touch) {
    for (EventListener* l : listeners) {
        if (l->_type != EventListener::Type::TouchOneByOne) continue;
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->_claimedTouches;
        claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                     [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                      claimed.end());
    }
}

Finger* EventDispatcher::Impl::findFinger(int id) {
    for (Finger& f : fingers) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

// Ends a finger with Ended or Cancelled; an unknown id does nothing. Without a location the touch
// keeps its last position.
void EventDispatcher::Impl::endFinger(int id, EventTouch::EventCode code, const Vec2* location) {
    auto it = std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
    if (it == fingers.end()) return;
    // Taken out of the list before any handler runs, so handlers see the count without this
    // finger, and a nested call to end the same id finds nothing.
    Finger finger = std::move(*it);
    fingers.erase(it);
    if (location) finger.touch->moveTo(*location);
    if (!finger.ignored && enabled) {
        EventTouch event(code, {finger.touch.get()});
        dispatchTouch(&event, finger.touch.get());
    }
    // Also when the event was dropped: no listener keeps a finger that has lifted.
    forgetClaims(finger.touch.get());
}

EventDispatcher::EventDispatcher() : _impl(new Impl) {}

// Listeners are removed while _impl still exists, since releasing them may run destructors that
// call back into the dispatcher.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // Without a node the call is ignored; passing null on to add would register a fixed-priority
    // listener instead.
    if (node) _impl->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    _impl->add(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 places it behind the scene-graph listeners and behind fixed priority 0.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) { _impl->remove(listener); }

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Collected first, because remove erases from the list being walked. The references keep each
    // listener alive until its turn, even if removing another one drops it.
    std::vector<RefPtr<EventListener>> doomed;
    for (EventListener* l : _impl->listeners) {
        if (Impl::matches(l, EventListener::Type::Custom, &eventName)) doomed.emplace_back(l);
    }
    for (auto& l : doomed) _impl->remove(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> doomed(_impl->listeners.begin(), _impl->listeners.end());
    for (auto& l : doomed) _impl->remove(l.get());
}

// Sets the flag on listeners registered at this moment. One added later takes its paused state
// from whether its node is running.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    _impl->forTarget(target, recursive, [](EventListener* l) { l->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    _impl->forTarget(target, recursive, [](EventListener* l) { l->_paused = false; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    Impl* impl = _impl;
    impl->forTarget(target, recursive, [impl](EventListener* l) { impl->remove(l); });
}

// While disabled, events are dropped and not queued, but fingers are still tracked. A finger
// pressed in that time has no claimant, so its moves reach no listener even after dispatch is
// enabled again.
void EventDispatcher::setEnabled(bool enabled) { _impl->enabled = enabled; }
bool EventDispatcher::isEnabled() const { return _impl->enabled; }

void EventDispatcher::dispatchEvent(Event* event) { _impl->dispatch(event); }

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    _impl->dispatch(&event);
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
    EventAcceleration event(acceleration);
    _impl->dispatch(&event);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed) {
    EventKeyboard event(keyCode, pressed);
    _impl->dispatch(&event);
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    // A second press of an id that is still down first cancels the old touch, so its claimants get
    // an ending.
    if (_impl->findFinger(id)) _impl->endFinger(id, EventTouch::EventCode::Cancelled, nullptr);
    // Worked out after that cancel, so a lone finger pressed twice does not count as its own
    // rival. The flag stays for the life of the touch: a second finger ignored at its press
    // remains so after the first one lifts.
    const bool ignored = !_impl->multipleTouch && !_impl->fingers.empty();
    RefPtr<Touch> touch(new Touch(id, location));
    touch->release();  // the finger's entry holds the only reference
    // Added before the dispatch, so that a handler can already cancel this finger or count it.
    _impl->fingers.push_back({id, touch, ignored});
    if (!ignored && _impl->enabled) {
        EventTouch event(EventTouch::EventCode::Began, {touch.get()});
        _impl->dispatchTouch(&event, touch.get());
    }
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    Finger* finger = _impl->findFinger(id);
    if (!finger) return;
    // Keeps the touch alive through the dispatch. The finger pointer leads into the vector and may
    // dangle once a handler adds or ends a finger, so it is not used after that.
    RefPtr<Touch> touch = finger->touch;
    touch->moveTo(location);
    if (!finger->ignored && _impl->enabled) {
        EventTouch event(EventTouch::EventCode::Moved, {touch.get()});
        _impl->dispatchTouch(&event, touch.get());
    }
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    _impl->endFinger(id, EventTouch::EventCode::Ended, &location);
}

void EventDispatcher::touchCancelled(int id) { _impl->endFinger(id, EventTouch::EventCode::Cancelled, nullptr); }

void EventDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    // The ids are copied because each cancel erases from the list. If a handler has already ended
    // one of them, its turn does nothing.
    for (const Finger& f : _impl->fingers) ids.push_back(f.id);
    for (int id : ids) touchCancelled(id);
}

// Affects fingers that go down from now on; those already down keep the flag they got at their
// press.
void EventDispatcher::setMultipleTouchEnabled(bool enabled) { _impl->multipleTouch = enabled; }
bool EventDispatcher::isMultipleTouchEnabled() const { return _impl->multipleTouch; }
// Ignored fingers count too.
size_t EventDispatcher::getActiveTouchCount() const { return _impl->fingers.size(); }

// Looks at the node's own listeners, not those of its children, and takes no account of whether
// the dispatcher is enabled. The const_cast only serves to form the map key.
bool EventDispatcher::hasTouchListener(const Node* node) const {
    auto it = _impl->byNode.find(const_cast<Node*>(node));
    if (it == _impl->byNode.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const EventListener* listener) {
        return listener->getType() == EventListener::Type::TouchOneByOne && listener->isEnabled() &&
               !listener->isPaused();
    });
}

}  // namespace engine
