#pragma once

#include <functional>
#include <string>

#include "base/Geometry.h"
#include "event/EventKeyboard.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;
struct Acceleration;

// Delivers touches, keys, accelerometer readings and custom events to listeners.
//
// Order of asking: fixed-priority listeners below 0 (lower number first), then the scene-graph
// listeners front-most first, i.e. the reverse of the drawing order of the running scene (higher
// local z first, among equal z the later-arrived child first, children in front of their parent
// unless their z is negative; of several listeners on one node the later-registered first), then
// fixed-priority listeners of 0 and above (lower number first, equal numbers in order of
// registration). Visibility and opacity play no part: widgets check their own.
//
// A listener gets nothing while it is disabled or while its node is paused or not running.
// Listeners registered during a dispatch do not get that event; removing listeners or nodes during
// a dispatch is safe (a removed listener is not called again).
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- registration (the dispatcher holds a reference while registered; registering a listener
    // that is already registered is ignored; removing one that is not is harmless)
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Listeners attached to a node at scene-graph priority pause while the node is off stage.
    // `recursive` applies the call to every node under the target as well.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    // The global switch: while off, every event is dropped (not queued). It is read when a
    // dispatch starts; a listener switching it off lets that dispatch finish.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    // --- dispatch
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    void dispatchAcceleration(const Acceleration& acceleration);
    void dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed);

    // --- fingers, in design points (the view and the test harness call these)
    // A finger going down with an id that is still down first cancels the old one (its up was lost).
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    // An engine-issued cancel: the claiming listeners get onTouchCancelled and the finger is
    // forgotten; its later moves and its up are ignored.
    void touchCancelled(int id);
    void cancelAllTouches();
    // Off (the default): a finger that goes down while another is down is ignored until it lifts.
    void setMultipleTouchEnabled(bool enabled);
    bool isMultipleTouchEnabled() const;
    // Fingers currently down (including ignored ones).
    size_t getActiveTouchCount() const;
    // Whether a finger on the node can reach it: a touch listener is registered for the node at
    // scene-graph priority, enabled and not paused. For tools that look for what can be touched.
    bool hasTouchListener(const Node* node) const;

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
