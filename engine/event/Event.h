#pragma once

namespace engine {

class Node;

// Base of everything the dispatcher delivers. Events are plain values made for one dispatch;
// a listener may stop the event so that no listener after it sees it.
class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Custom };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called, for scene-graph listeners; nullptr otherwise.
    Node* getCurrentTarget() const { return _currentTarget; }

private:
    friend class EventDispatcher;
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace engine
