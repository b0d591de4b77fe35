#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "action/Action.h"
#include "base/Geometry.h"

namespace engine {

// An action that runs over its duration. Its first step comes at t = 0 whatever that frame's dt
// (the frame it was run in has already been accounted for); each later step adds its dt. A
// zero-length action completes on its first step, at t = 1.
class ActionInterval : public FiniteTimeAction {
public:
    // Frames whose summed steps fall short of a boundary by less than this still reach it, so
    // that 15 frames of 1/60 s complete a quarter-second action however the steps were rounded.
    static constexpr double TIME_EPSILON = 1e-5;

    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    // Seconds run so far (may pass the duration by part of the last frame).
    double getElapsed() const { return _elapsed; }

protected:
    double _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

// Moves to a point from wherever the node is when the move starts; when another move runs on the
// same node, the last one applied wins.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 _start, _end;
};

// Moves by an offset. Each step applies only its own change since its last step, so moves by
// that run together on one node add up, and a node dragged meanwhile keeps the drag.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 _delta, _start, _previous;
};

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Flies along a cubic curve from the position at start through two control points to the end
// (all in the parent's space).
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    bool init(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig _config;
    Vec2 _start;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _startX = 1, _startY = 1;
    float _endX = 1, _endY = 1;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    float _factorX = 1, _factorY = 1;
};

// Turns from the angle at start straight to the given angle (degrees, clockwise positive),
// without taking the shorter way round: rocking 0 -> -30 -> 0 lands on exactly those angles.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _start = 0, _end = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _delta = 0, _start = 0;
};

// Fades from the opacity the node has at start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _from = 255, _to = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);
    DelayTime* clone() const override;
    void update(float) override {}
};

// Runs its actions one after the other. Each starts when the previous one ends (reading its
// start values then); actions that end within one frame all complete, in order, in that frame.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... Actions>
    static Sequence* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<double> _ends;                // end of each action, seconds from the start
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions at the same time; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... Actions>
    static Spawn* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<bool> _finished;
};

// Runs an action `times` times in a row, restarting it (from the node's values then) each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;  // retained
    unsigned _times = 0;
    unsigned _completed = 0;
};

// Restarts an action each time it ends, until stopped. Time left over from the frame in which a
// round ends goes into the next round; a zero-length action runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;  // retained
};

}  // namespace engine
