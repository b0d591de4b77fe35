#pragma once

#include <functional>

#include "action/Action.h"
#include "base/Geometry.h"

namespace engine {

// An action that does its work at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

private:
    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    void update(float t) override;
};

// Puts the node at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 _position;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> _callback;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    bool init(std::function<void(Node*)> callback);
    CallFuncN* clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> _callback;
};

// Takes the node out of its parent, by default with cleanup, which stops all its actions
// (this one included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool _cleanup = true;
};

}  // namespace engine
