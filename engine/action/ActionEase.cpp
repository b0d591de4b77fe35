/*
 * Runs an interval action on a bent clock: the inherited step() keeps the time and calls update(),
 * which hands ease(t) to the inner action's update(). The inner action's own step() is not used
 * here, so its elapsed time and done flag stay as its start set them.
 */
#include "action/ActionEase.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _duration = action->getDuration();
    return true;
}

ActionEase::~ActionEase() { safeRelease(_inner); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (_target) _inner->update(ease(t));
}

namespace {

// 2^(10 t) rescaled to pass exactly through (0, 0) and (1, 1).
float exponentialIn(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // 2^10 - 1 = 1023, so t = 0.5 gives (32 - 1) / 1023, about 0.03.
    return (std::exp2(10 * t) - 1) / 1023;
}

}  // namespace

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createInstance<EaseExponentialIn>(action);
}

EaseExponentialIn* EaseExponentialIn::clone() const { return withMyTag(create(_inner->clone())); }

float EaseExponentialIn::ease(float t) const { return exponentialIn(t); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createInstance<EaseExponentialOut>(action);
}

EaseExponentialOut* EaseExponentialOut::clone() const { return withMyTag(create(_inner->clone())); }

// The In curve mirrored through (0.5, 0.5): t = 0.5 gives about 0.97.
float EaseExponentialOut::ease(float t) const { return 1 - exponentialIn(1 - t); }

}  // namespace engine
