#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over frames. The action manager starts it on its target when it
// is run, steps it once per frame and stops it when it is done or removed. An action runs on one
// node at a time; run a clone to run the same action on another node.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;

    // Binds the action to its node and reads the start values it animates from.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; the node keeps the values it has at that moment.
    virtual void stop();
    // Advances by one frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress `t` in [0, 1].
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    // The node the action is bound to while it runs; nullptr once stopped.
    Node* getTarget() const { return _target; }
    // The node the action was last started on, kept after it stops.
    Node* getOriginalTarget() const { return _originalTarget; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;

    // Clones keep the tag, so stopping by tag finds the copies of a template as well.
    template <class T>
    T* withMyTag(T* copy) const {
        if (copy) copy->setTag(_tag);
        return copy;
    }

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a known duration in seconds; what sequences, spawns and repeats are built of.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    FiniteTimeAction() = default;

    float _duration = 0;
};

}  // namespace engine
