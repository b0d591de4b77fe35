#include "action/ActionManager.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "action/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

namespace {

struct Slot {
    Action* action;    // retained; nullptr once removed (the slot is dropped after the update)
    uint64_t addedIn;  // the update during which it was added; it waits for the next one
};

// The actions of one node, in the order they were run. The node is retained while it has any.
struct Entry {
    Node* target = nullptr;
    std::vector<Slot> slots;
    size_t live = 0;
    bool paused = false;
    bool retired = false;
};

}  // namespace

// Callbacks run from inside `update` may add and remove actions and nodes at will. While an
// update runs nothing is erased or released: removed actions and retired targets go to the
// graveyard, which is emptied once the lists are consistent again, so the action being stepped
// and its node stay alive until the update ends.
struct ActionManager::Impl {
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Node*, Entry*> byTarget;
    // Kept whether or not the node has actions, so that an action run on a paused node waits
    // too; dropped with removeAllActionsFromTarget (cleanup and destruction).
    std::unordered_map<const Node*, bool> paused;
    std::vector<Ref*> graveyard;
    uint64_t updateId = 0;
    bool updating = false;

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void removeSlot(Entry* e, size_t i) {
        Action* a = e->slots[i].action;
        e->slots[i].action = nullptr;
        --e->live;
        if (a->getTarget()) a->stop();
        graveyard.push_back(a);
        if (e->live == 0) retire(e);
    }

    void retire(Entry* e) {
        e->retired = true;
        byTarget.erase(e->target);
        graveyard.push_back(e->target);
    }

    void settle() {
        if (updating) return;
        for (auto& e : entries) {
            std::erase_if(e->slots, [](const Slot& s) { return s.action == nullptr; });
        }
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->retired; });
        // Releasing may free nodes whose destructors come back here; they find the lists settled.
        std::vector<Ref*> dropping;
        while (!graveyard.empty()) {
            dropping.swap(graveyard);
            for (Ref* r : dropping) r->release();
            dropping.clear();
        }
    }
};

ActionManager::ActionManager() : _impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager: the action already runs on a node; run a clone instead");
        return;
    }
    auto state = _impl->paused.try_emplace(target, paused).first;
    Entry* e = _impl->find(target);
    if (!e) {
        auto owned = std::make_unique<Entry>();
        e = owned.get();
        e->target = target;
        e->paused = state->second;
        target->retain();
        _impl->entries.push_back(std::move(owned));
        _impl->byTarget[target] = e;
    }
    action->retain();
    e->slots.push_back({action, _impl->updating ? _impl->updateId : 0});
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < _impl->entries.size(); ++i) {
        Entry* e = _impl->entries[i].get();
        for (size_t j = 0; j < e->slots.size() && !e->retired; ++j) {
            if (e->slots[j].action) _impl->removeSlot(e, j);
        }
    }
    _impl->paused.clear();
    _impl->settle();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    _impl->paused.erase(target);
    Entry* e = _impl->find(target);
    if (!e) return;
    for (size_t j = 0; j < e->slots.size() && !e->retired; ++j) {
        if (e->slots[j].action) _impl->removeSlot(e, j);
    }
    _impl->settle();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = _impl->find(action->getOriginalTarget());
    if (!e) return;
    for (size_t j = 0; j < e->slots.size(); ++j) {
        if (e->slots[j].action == action) {
            _impl->removeSlot(e, j);
            break;
        }
    }
    _impl->settle();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = _impl->find(target);
    if (!e) return;
    for (size_t j = 0; j < e->slots.size(); ++j) {
        Action* a = e->slots[j].action;
        if (a && a->getTag() == tag) {
            _impl->removeSlot(e, j);
            break;
        }
    }
    _impl->settle();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = _impl->find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots) {
        if (s.action && s.action->getTag() == tag) return s.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = _impl->find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    _impl->paused[target] = true;
    if (Entry* e = _impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (!target) return;
    _impl->paused[target] = false;
    if (Entry* e = _impl->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = _impl->paused.find(target);
    return it != _impl->paused.end() && it->second;
}

void ActionManager::update(float dt) {
    if (_impl->updating) return;
    _impl->updating = true;
    const uint64_t id = ++_impl->updateId;
    // Indexes, not iterators: callbacks may append entries and slots while we walk them.
    for (size_t i = 0; i < _impl->entries.size(); ++i) {
        Entry* e = _impl->entries[i].get();
        for (size_t j = 0; j < e->slots.size() && !e->retired && !e->paused; ++j) {
            const Slot s = e->slots[j];
            if (!s.action || s.addedIn == id) continue;
            s.action->step(dt);
            if (e->slots[j].action == s.action && s.action->isDone()) _impl->removeSlot(e, j);
        }
    }
    _impl->updating = false;
    _impl->settle();
}

}  // namespace engine
