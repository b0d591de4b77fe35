/*
 * Implements the scene tree: child ownership and order, cached transforms, the enter and exit
 * hooks, and the links to the action manager, scheduler and event dispatcher. A parent holds one
 * reference to each child, taken in addChild() and dropped in detachChild() or the destructor.
 * Entering a running tree resumes a node's registrations, leaving it pauses them, and cleanup()
 * removes its actions and timers. Hooks may change the tree while it is being walked, so the walks
 * use copies that hold references and check each child again before calling it. Drawing sorts the
 * children when needed and composes transforms from the root down.
 */
#include "scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

#include "action/ActionManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "director/Scheduler.h"
#include "event/EventDispatcher.h"
#include "event/Touch.h"
#include "render/Renderer.h"

namespace engine {

namespace {

// Shared by all nodes and raised on every insert or reorder, so that siblings with equal z have a
// definite order.
unsigned s_globalOrderOfArrival = 0;

ActionManager* actions() { return Director::getInstance()->getActionManager(); }
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// The map of a space that cannot be reached: every point lands on NaN, inside no rectangle.
AffineTransform unreachable() {
    float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan, nan, nan, nan, nan};
}

AffineTransform inverseOrUnreachable(const AffineTransform& t) {
    // A scale of 0 on either axis flattens the node and leaves no inverse, so conversions into its
    // space give NaN rather than a plausible point.
    return t.isInvertible() ? t.inverse() : unreachable();
}

// Keeps the node alive while a callback that may remove (and free) it runs.
std::function<void(float)> keepingAlive(Node* node, std::function<void(float)> callback) {
    // The pointer is captured bare on purpose: a RefPtr here would keep the node alive for as long
    // as the callback stayed registered. The destructor unschedules the node's timers, so the
    // pointer does not outlive it there.
    return [node, callback = std::move(callback)](float dt) {
        RefPtr<Node> keep(node);
        callback(dt);
    };
}

}  // namespace

Node* Node::create() { return createInstance<Node>(); }

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node() {
    // No registration may outlive the node: the managers would call into freed memory.
    Director* director = Director::getInstance();
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    // A child that someone else still holds lives on without a parent, so its back pointer is
    // cleared before the release. No exit or cleanup hook is called from here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
}

bool Node::initWindowSized() {
    // The qualified call avoids the virtual init(), which in Layer leads back to this method.
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- tree

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    if (child->_parent) {
        log("addChild: the child already has a parent");
        return;
    }
    if (child == this) return;
    RefPtr<Node> keep(child);
    // This is the reference owned by the child list; the one above only protects the child while
    // its enter hooks run.
    child->retain();
    child->_parent = this;
    insertChild(child, localZOrder);
    // Under a running parent the child enters at once; otherwise the parent's onEnter() brings it
    // in later. The second hook follows here only if the parent's own entrance is over, since
    // otherwise the parent's onEnterTransitionDidFinish() will reach the child.
    if (_running && !child->_running) {
        child->onEnter();
        // The enter hook may already have taken the child away again.
        if (_entranceFinished && child->_parent == this && child->_running && !child->_entranceFinished)
            child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, so that its onEnter() already sees the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    _children.push_back(child);
    // The child is only appended; sorting waits for sortAllChildren(), so adding many children
    // costs one sort.
    _reorderDirty = true;
}

// Looks at direct children only. When tags repeat, the first in the current list order is
// returned, and a later sort may change which one that is.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // The detaching flag stops a child whose exit hook removes it from its parent from starting
    // the same removal again.
    if (!child || child->_parent != this || child->_detaching) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    // Keeps the child valid after the list's reference is released below. The hooks run while the
    // child is still in the list, so they can still reach the parent.
    RefPtr<Node> child(_children[index]);
    child->_detaching = true;
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay registered but paused, and they continue when
    // the node enters a running tree again.
    if (cleanup) child->cleanup();
    child->_detaching = false;
    // The hooks may have reshaped the children, so look the child up again.
    auto it = std::find(_children.begin(), _children.end(), child.get());
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removal erases from the child list, so the loop runs over a copy. A child that a hook has
    // already taken away fails the parent check in removeChild(), and one that a hook adds
    // meanwhile is not in the copy and stays.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) removeChild(child.get(), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // The new arrival number moves the child behind its equals in the list even when z is
    // unchanged: with A and B both at 0, reordering A to 0 gives B, A, and A is drawn on top.
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    _reorderDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    // std::sort does not keep equal elements in order, so the arrival number decides between equal
    // z values.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        // Without a parent there is nothing to sort; addChild() without a z argument uses this
        // stored value.
        _localZOrder = z;
    }
}

// --- transform

void Node::setPosition(const Vec2& position) {
    _position = position;
    _transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 100 x 40 node gives (50, 20).
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    _transformDirty = true;
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

void Node::setAdditionalTransform(const AffineTransform* t) {
    // The transform is copied, so the caller's object need not outlive the call; a null pointer
    // takes the extra transform away.
    _hasAdditionalTransform = t != nullptr;
    _additionalTransform = t ? *t : AffineTransform::identity();
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO(), _contentSize));
}

void Node::setVisible(bool visible) { _visible = visible; }
void Node::setOpacity(uint8_t opacity) { _opacity = opacity; }
void Node::setColor(const Color3B& color) { _color = color; }

AffineTransform Node::getNodeToParentTransform() const {
    // Rebuilt only after a setter has marked it dirty. Any new field used below needs a setter
    // that does the same, or the old matrix stays in use.
    if (_transformDirty) {
        // Local point p → position + R·S·(p − anchor); a node ignoring the anchor for its
        // position has its lower-left corner (before scale and rotation) at `position`.
        Vec2 anchor = getAnchorPointInPoints();
        Vec2 origin = _ignoreAnchorPointForPosition ? _position + anchor : _position;
        double radians = static_cast<double>(_rotation) * M_PI / 180.0;
        float cosR = static_cast<float>(std::cos(radians));
        float sinR = static_cast<float>(std::sin(radians));
        // Clockwise rotation with y up: (1, 0) turns towards (0, −1).
        AffineTransform rs{cosR * _scaleX, -sinR * _scaleX, sinR * _scaleY, cosR * _scaleY, 0, 0};
        // Moves the scaled and rotated anchor onto the origin. For a 40 x 20 node with a centred
        // anchor at position (100, 100), scale 2 and no rotation, the anchor is (20, 10), the
        // shift (40, 20) and the translation (60, 80), so the centre lands on (100, 100). If the
        // anchor is ignored for positioning, the origin is (120, 110) and the translation (80,
        // 90).
        Vec2 shift = rs.applyToVector(anchor);
        rs.tx = origin.x - shift.x;
        rs.ty = origin.y - shift.y;
        // The right-hand operand of concat() acts first, so the additional transform applies in
        // the parent's space, after the node's own scale, rotation and position.
        _transform = _hasAdditionalTransform ? _additionalTransform.concat(rs) : rs;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const { return inverseOrUnreachable(getNodeToParentTransform()); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes on the left and so acts after those below it. The product is
    // not cached, and its cost grows with the depth of the node.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return inverseOrUnreachable(getNodeToWorldTransform()); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the lower-left corner: on a 100 x 40 node with a centred
    // anchor, the point (50, 20) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- lifecycle

void Node::onEnter() {
    _entranceFinished = false;
    // Running from the start, so that children added by the hooks below enter at once.
    _running = true;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        // Skips children that an earlier hook removed, and those that addChild() has already
        // entered because this node counts as running.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
    // Also starts the actions and timers that were added while the node was not running, since
    // those are registered as paused.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the children are visited, so a child added by one of their hooks gets this call
    // from addChild(); the check below keeps it from coming twice.
    _entranceFinished = true;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this && child->_running && !child->_entranceFinished)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    _entranceFinished = false;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a node added by one of their exit hooks does not enter
    // a tree that is going away.
    _running = false;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

void Node::cleanup() {
    // Goes through the whole subtree whether or not it is running. Event listeners are not touched
    // here; the destructor removes them.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this) child->cleanup();
    }
}

void Node::pause() {
    actions()->pauseTarget(this);
    scheduler()->pauseTarget(this);
    dispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    actions()->resumeTarget(this);
    scheduler()->resumeTarget(this);
    dispatcher()->resumeEventListenersForTarget(this);
}

// --- actions

Action* Node::runAction(Action* action) {
    // The last argument adds the action paused while the node is outside a running tree; onEnter()
    // resumes it. A null action is ignored and returned as it came.
    if (action) actions()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions()->removeAction(action); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- timers

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(keepingAlive(this, callback), this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0, REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Zero repeats after the first call make the callback fire once, when the delay has passed.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    // The lambda calls the virtual update(), so a subclass only has to override it, and the node
    // is held while it runs.
    scheduler()->scheduleUpdate(this, 0, !_running, keepingAlive(this, [this](float dt) { update(dt); }));
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

// --- drawing

void Node::visit(Renderer* renderer, const AffineTransform& parentToTarget) {
    // Returning here hides the whole subtree, not just this node.
    if (!_visible) return;
    sortAllChildren();
    AffineTransform toTarget = parentToTarget.concat(getNodeToParentTransform());
    size_t i = 0;
    // Children with negative z are drawn behind the node and the rest in front: with z values -1,
    // 0 and 2, the order is -1, the node itself, 0, 2. The loop stops at the first child that is
    // not negative, so it depends on the sort above.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, toTarget);
    draw(renderer, toTarget);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, toTarget);
}

void Node::draw(Renderer*, const AffineTransform&) {}

// --- debugging

std::string Node::getClassName() const {
    // typeid on the dereferenced object gives the dynamic type, so a subclass reports its own name
    // without overriding this.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle() returns a buffer from malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Strip the namespaces of the class itself, not those inside template arguments.
    size_t end = name.find('<');
    // Searching backwards from the first '<' turns "a::Box<b::Item>" into "Box<b::Item>"; a search
    // from the end would cut inside the argument and leave "Item>".
    size_t cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace engine
