/*
 * Turns frame time into progress and progress into changes on a node. ActionInterval::step() keeps
 * the clock and calls update(t); the simple actions then compute a value from what
 * startWithTarget() read, so starting must come before updating. Sequence, Spawn and Repeat turn t
 * back into seconds and drive their children through update(), so a child's own clock and isDone()
 * tell nothing there. RepeatForever has no duration and steps its inner action instead, relying on
 * that action's clock.
 */
#include "action/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "scene/Node.h"

namespace engine {

namespace {

// Exact at both ends, so a finished action leaves exactly its target value.
float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return t >= 1 ? b : a + (b - a) * t; }

// The clamp matters because Sequence and Repeat may finish one part up to TIME_EPSILON early: the
// next part then sees a slightly negative elapsed time, which becomes 0. Callers take this path
// only while time is left, so the duration is above zero.
float progress(double elapsed, double duration) {
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

// Copies the children too, since an action holds one target and its own start values; a container
// and its clone sharing children would overwrite each other's state.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (FiniteTimeAction* a : actions) copies.push_back(a->clone());
    return copies;
}

}  // namespace

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
}

// With a duration of 0.1 and frames of 0.05 the steps give t = 0, 0.5 and 1, so the action ends on
// its third step.
void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        // Not cut off at the duration: RepeatForever reads the excess to carry it into its next
        // round.
        _elapsed += dt;
    }
    float t = 1;
    if (_duration <= 0 || _elapsed + TIME_EPSILON >= _duration) {
        // Leaves t at exactly 1, so the final update() applies the end state. The flag is set
        // first, so a restart from inside update() is not marked done afterwards.
        _done = true;
    } else {
        t = progress(_elapsed, _duration);
    }
    update(t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createInstance<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _duration = duration;
    _end = position;
    return true;
}

MoveTo* MoveTo::clone() const { return withMyTag(create(_duration, _end)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target) _target->setPosition(lerp(_start, _end, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createInstance<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    _duration = duration;
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return withMyTag(create(_duration, _delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // _previous must match the node's position here, or the first update() would take the
    // difference for an outside move.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever else moved the node since our last step carries our path along with it.
    _start += _target->getPosition() - _previous;
    // With a delta of 100 from 0, t = 0.5 puts the node at 50. If something else then shifts it to
    // 60, the next update() raises _start to 10, and t = 0.6 gives 70.
    Vec2 p = _start + _delta * t;
    _target->setPosition(p);
    _previous = p;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createInstance<BezierTo>(duration, config);
}

BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    return create(duration, BezierConfig{control1, control2, end});
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    _duration = duration;
    _config = config;
    return true;
}

BezierTo* BezierTo::clone() const { return withMyTag(create(_duration, _config)); }

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierTo::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setPosition(_config.endPosition);
        return;
    }
    // The four weights sum to 1 for every t; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    float u = 1 - t;
    Vec2 p = _start * (u * u * u) + _config.controlPoint1 * (3 * u * u * t) +
             _config.controlPoint2 * (3 * u * t * t) + _config.endPosition * (t * t * t);
    _target->setPosition(p);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createInstance<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _duration = duration;
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return withMyTag(create(_duration, _endX, _endY)); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(lerp(_startX, _endX, t));
    _target->setScaleY(lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createInstance<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    _duration = duration;
    _factorX = factorX;
    _factorY = factorY;
    return true;
}

// Copies the factors, not _endX and _endY, which depend on the node the action was last started
// on.
ScaleBy* ScaleBy::clone() const { return withMyTag(create(_duration, _factorX, _factorY)); }

void ScaleBy::startWithTarget(Node* target) {
    // The base call reads the current scale and must come first, as the end values are built from
    // it. They are worked out anew on each start, so repeats compound: a factor of 2 takes scale 1
    // to 2, then 2 to 4.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

RotateTo* RotateTo::create(float duration, float degrees) { return createInstance<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    _duration = duration;
    _end = degrees;
    return true;
}

RotateTo* RotateTo::clone() const { return withMyTag(create(_duration, _end)); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(lerp(_start, _end, t));
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return createInstance<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
    _duration = duration;
    _delta = deltaDegrees;
    return true;
}

RotateBy* RotateBy::clone() const { return withMyTag(create(_duration, _delta)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    // Always counted from the angle read at start, so unlike with MoveBy, a rotation made by
    // something else meanwhile is overwritten.
    if (_target) _target->setRotation(_start + _delta * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createInstance<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    _duration = duration;
    _to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return withMyTag(create(_duration, _to)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Rounds to the nearest step instead of cutting off: fading 255 to 0 at t = 0.5 gives 127.5,
    // hence 128. The clamp comes before the narrowing cast, which would otherwise wrap values
    // outside 0 to 255.
    long value = std::lround(lerp(_from, _to, t));
    _target->setOpacity(static_cast<uint8_t>(std::clamp(value, 0L, 255L)));
}

// Only the end value is fixed. The fade starts from the node's current opacity, so a node already
// at 255 shows no change.
FadeIn* FadeIn::create(float duration) { return createInstance<FadeIn>(duration, uint8_t{255}); }

FadeIn* FadeIn::clone() const { return withMyTag(create(_duration)); }

FadeOut* FadeOut::create(float duration) { return createInstance<FadeOut>(duration, uint8_t{0}); }

FadeOut* FadeOut::clone() const { return withMyTag(create(_duration)); }

DelayTime* DelayTime::create(float duration) { return createInstance<DelayTime>(duration); }

bool DelayTime::init(float duration) {
    _duration = duration;
    return true;
}

DelayTime* DelayTime::clone() const { return withMyTag(create(_duration)); }

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createInstance<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Checked before anything is retained, so a rejected list leaves no references to give back.
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) return false;
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        a->retain();
        _actions.push_back(a);
        // A negative duration counts as zero, which keeps _ends from decreasing: durations 0.5, 0
        // and 1 give ends 0.5, 0.5 and 1.5. An empty list gives a total of 0, and the sequence is
        // done on its first step.
        total += std::max(0.0f, a->getDuration());
        _ends.push_back(total);
    }
    _duration = static_cast<float>(total);
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

Sequence* Sequence::clone() const { return withMyTag(create(cloneAll(_actions))); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here; update() starts each one when its turn comes, so it sees what the
    // earlier ones did to the node.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // A child whose turn has not come, or that has already finished, is not bound by this sequence
    // and needs no stop.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

// Finishes every child whose end has been reached, then updates the one in progress. With
// durations 0.5 and 1, t = 0.4 means 0.6 s: the first child gets update(1) and is stopped, the
// second is started and gets (0.6 - 0.5) / 1 = 0.1. _current only moves forward between starts, so
// a smaller t does not bring back a finished child.
void Sequence::update(float t) {
    const double now = static_cast<double>(t) * _duration;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* a = _actions[_current];
        if (!_currentStarted) {
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        const double end = _ends[_current];
        // At t = 1 the time test is skipped, so all remaining children complete even if the float
        // _duration rounds to just below the double in _ends.
        if (t < 1 && now + TIME_EPSILON < end) {
            a->update(progress(now - (end - a->getDuration()), a->getDuration()));
            return;
        }
        a->update(1);
        // A callback may have stopped this sequence (and with it the current action).
        if (!_target) return;
        // Must come before _current moves on, since stop() reaches only the child at _current.
        a->stop();
        ++_current;
        _currentStarted = false;
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createInstance<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) return false;
    for (FiniteTimeAction* a : actions) {
        a->retain();
        _actions.push_back(a);
        // _duration begins at 0, so an empty list or negative durations leave the spawn at zero
        // length.
        _duration = std::max(_duration, a->getDuration());
    }
    _finished.assign(_actions.size(), false);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

Spawn* Spawn::clone() const { return withMyTag(create(cloneAll(_actions))); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on every start, so the same spawn can run again, for example inside a Repeat.
    _finished.assign(_actions.size(), false);
    // All children read their start values here, before any of them has changed the node in this
    // run.
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        // Finished children were already stopped by update() and are skipped.
        if (!_finished[i] && _actions[i]->getTarget()) _actions[i]->stop();
    }
    ActionInterval::stop();
}

// Each child is measured against its own duration, not the spawn's. With durations 0.5 and 1, t =
// 0.6 means 0.6 s: the first gets update(1) and is stopped, the second gets 0.6. The loop also
// ends once a child's update() has stopped the spawn and cleared _target.
void Spawn::update(float t) {
    const double now = static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        const double d = a->getDuration();
        if (t < 1 && now + TIME_EPSILON < d) {
            a->update(progress(now, d));
            continue;
        }
        // Each action completes once, however long the others go on.
        _finished[i] = true;
        a->update(1);
        if (!_target) return;
        a->stop();
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createInstance<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _times = times;
    // With `times` 0 the length is 0 and the repeat is done on its first step without running the
    // inner action.
    _duration = std::max(0.0f, action->getDuration()) * static_cast<float>(times);
    return true;
}

Repeat::~Repeat() { safeRelease(_inner); }

Repeat* Repeat::clone() const { return withMyTag(create(_inner->clone(), _times)); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_completed < _times && _inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

// Finds the round from the time and completes any it has passed. With an inner duration of 0.5 and
// 3 times, t = 0.8 means 1.2 s: rounds one and two finish, and the third gets (1.2 - 1.0) / 0.5 =
// 0.4. If the inner action has zero length, the first step comes with t = 1 and all rounds run in
// that one call.
void Repeat::update(float t) {
    const double round = std::max(0.0f, _inner->getDuration());
    const double now = static_cast<double>(t) * _duration;
    while (_target && _completed < _times) {
        const double roundStart = _completed * round;
        if (t < 1 && now + TIME_EPSILON < roundStart + round) {
            _inner->update(progress(now - roundStart, round));
            return;
        }
        _inner->update(1);
        if (!_target) return;
        _inner->stop();
        ++_completed;
        // Started again only if a round remains, so after the last one the inner action stays
        // stopped.
        if (_completed < _times) _inner->startWithTarget(_target);
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) { return createInstance<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    return true;
}

RepeatForever::~RepeatForever() { safeRelease(_inner); }

RepeatForever* RepeatForever::clone() const { return withMyTag(create(_inner->clone())); }

void RepeatForever::startWithTarget(Node* target) {
    // Calls Action directly, as this type has no clock or done flag of its own to reset.
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->getTarget()) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    // Loops because a long frame can span several rounds: 1.2 s of elapsed time on a 0.5 s action
    // leaves 0.7, then 0.2. Stopping this action from a callback clears _target and ends the loop.
    while (_target && _inner->isDone()) {
        // Must be read before the restart, which sets the elapsed time back to 0. It can be
        // slightly negative when the round ended within TIME_EPSILON of its duration; nothing is
        // carried over then.
        const double over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A round with no length starts again at the next frame, not over and over in this one.
        if (_inner->getDuration() <= ActionInterval::TIME_EPSILON) return;
        // An interval action ignores the dt of its first step, so passing the leftover time here
        // would lose it. An elapsed 0.52 on a 0.5 s action needs step(0), then step(0.02).
        _inner->step(0);  // the new round's first step, at t = 0
        if (over > 0 && _target) _inner->step(static_cast<float>(over));
    }
}

}  // namespace engine
