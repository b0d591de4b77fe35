#pragma once

#include <cstddef>

namespace engine {

class Action;
class Node;

// Runs the actions of every node. The director calls `update` first in each frame.
// Actions of a paused target (a node not on stage) keep their progress and wait.
//
// A node's actions step in the order they were run. The node is retained while it has actions,
// so an action callback may remove its own node (with cleanup), stop or run actions, reparent
// nodes or remove others; an action run during an update waits for the next one.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target (reading its start values now); its first
    // step comes at the next update, with t = 0. `paused` applies when the target has no paused
    // state yet. An action that already runs on a node is refused.
    void addAction(Action* action, Node* target, bool paused);
    // Removed actions stop where they are; so do the values they animated.
    void removeAllActions();
    // Also forgets the target's paused state.
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first of the target's actions with that tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // A paused target's actions neither step nor gather time. The state is kept per target
    // until removeAllActionsFromTarget, whether or not it has actions.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
