#pragma once

#include <functional>

#include "base/Geometry.h"

namespace engine {
class Action;
class ActionInterval;
class Node;
}  // namespace engine

// Slides nodes in from and out to the sides of the visible area, and makes the prompts that
// wiggle, bob or show a drag.
class ActionHelper {
public:
    // The side a node slides in from or out to.
    enum ShowDirection {
        kShowTop = 0,
        kShowBottom = 1,
        kShowLeft = 2,
        kShowRight = 3,
    };

    // Puts the node just outside that side of the visible area, its near edge on the edge (its
    // anchor and content size decide); the other coordinate is the target's.
    static void setStartPostion(engine::Node* node, const engine::Vec2& target, ShowDirection direction);
    // Slides the node in from that side to the target (exponential ease-out), then calls `done`.
    // A touchable sprite takes no touches on the way and remembers the target as its home.
    static void show(engine::Node* node, engine::Vec2 target, ShowDirection direction,
                     const std::function<void()>& done = nullptr, float duration = 1.0f);
    // Slides the node out to that side in 0.6 s (exponential ease-in), removes it from its
    // parent, then calls `done`.
    static void hide(engine::Node* node, ShowDirection direction, const std::function<void()>& done = nullptr);

    // Endless wiggle: to 10°, to -10°, back to 0°, twice; then a 1.5 s rest.
    static engine::Action* createRotePrompt();
    // The same wiggle with the given angle, twice, once.
    static engine::ActionInterval* createRoteAction(float angle);
    // Endless bobbing up and down by 10 points.
    static engine::Action* createUpDownPrompt();
    // Endless drag hint on the node: shown at `from`, moved to `to` in `duration`, hidden, a
    // 2.7 s rest. Returns the running action.
    static engine::Action* runMoveHideAction(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                                             float duration);

private:
    // The outside position of that side for a node at `target`.
    static engine::Vec2 outsidePosition(engine::Node* node, const engine::Vec2& target, ShowDirection direction);
};
