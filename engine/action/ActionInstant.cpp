/*
 * Gives one-shot actions a shared step() that marks them done and calls update(1), where each type
 * does its work on _target and ignores the progress value. Sequence, Spawn and Repeat call
 * update() directly, so under them the done flag stays false and they track completion themselves.
 * After stop() the target is null and update() does nothing.
 */
#include "action/ActionInstant.h"

#include "scene/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update(), so a callback that starts this same action again leaves it not done.
    _done = true;
    update(1);
}

Show* Show::create() { return createInstance<Show>(); }
Show* Show::clone() const { return withMyTag(create()); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return createInstance<Hide>(); }
Hide* Hide::clone() const { return withMyTag(create()); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& position) { return createInstance<Place>(position); }

bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}

Place* Place::clone() const { return withMyTag(create(_position)); }

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createInstance<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    _callback = std::move(callback);
    return true;
}

// The copy gets its own std::function, but whatever the callback captured by pointer or reference
// is shared.
CallFunc* CallFunc::clone() const { return withMyTag(create(_callback)); }

void CallFunc::update(float) {
    if (_target && _callback) _callback();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createInstance<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    _callback = std::move(callback);
    return true;
}

CallFuncN* CallFuncN::clone() const { return withMyTag(create(_callback)); }

void CallFuncN::update(float) {
    if (_target && _callback) _callback(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createInstance<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return withMyTag(create(_cleanup)); }

void RemoveSelf::update(float) {
    // With cleanup this may stop the action itself, so _target can be null afterwards.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace engine
