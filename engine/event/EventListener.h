#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

// Base of the listeners. A listener is registered with the dispatcher either for a node
// (scene-graph priority: asked in front-to-back drawing order, only while the node is running)
// or with a fixed priority. The dispatcher holds a reference while it is registered; owners keep
// their own reference to register the same object again later.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration, Custom };

    Type getType() const { return _type; }

    // A disabled listener gets nothing; it stays registered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    bool isRegistered() const { return _registered; }
    // The node of a scene-graph registration; nullptr for fixed priority or when not registered.
    Node* getAssociatedNode() const { return _node; }
    // The priority of a fixed-priority registration; 0 otherwise.
    int getFixedPriority() const { return _fixedPriority; }
    // True while the node of its scene-graph registration is paused (off stage or paused).
    bool isPaused() const { return _paused; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Bumped at each registration, so a dispatch in progress skips a listener re-registered
    // during it.
    unsigned _registration = 0;
    unsigned _walk = 0;  // the last scene walk that reached it
};

}  // namespace engine
