#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/AffineTransform.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Touch;

// The scene-graph node. Every node has a parent-relative transform (position, anchor, scale,
// rotation), a content size, an opacity and colour of its own (nothing cascades to children),
// a visibility flag, a local z and a tag (-1 unless set).
//
// Lifecycle (all hooks virtual; overrides call the base around their own work):
//   onEnter                      the node comes on stage: children enter, then its actions,
//                                timers and scene-graph listeners resume.
//   onEnterTransitionDidFinish   the entrance transition has ended (recurses into children).
//   onExitTransitionDidStart     the exit transition starts (recurses into children).
//   onExit                       the node leaves the stage: actions, timers and listeners pause,
//                                children exit.
//   cleanup                      stops and removes its actions and timers (recurses).
// Adding a child to a running parent runs the child's onEnter at once, and also its
// onEnterTransitionDidFinish when the parent's entrance has ended. Removing a running child runs
// its onExitTransitionDidStart, then onExit, then cleanup when asked.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return _parent; }
    // Children in the order they were added, until sorted for drawing (see sortAllChildren).
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    // First child (in child order) with that tag / name; nullptr when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void removeFromParent();  // with cleanup
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();  // with cleanup
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Sets the child's z; it then draws (and is asked for touches) last among the children of that z.
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts children by local z, equal z kept in order of arrival (later on top).
    void sortAllChildren();

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Increases each time the node is added or reordered; ties of equal z break on it.
    unsigned getOrderOfArrival() const { return _orderOfArrival; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // --- transform
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // Normalised anchor: the pivot of scale and rotation and, unless the anchor is ignored for
    // positioning, the point that `position` places.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes ignore the anchor for positioning (their position is their lower-left
    // corner) while still scaling and rotating about it.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }  // meaningful for uniformly scaled nodes
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // An extra transform applied after the node's own (used by transitions; reset to none).
    void setAdditionalTransform(const AffineTransform* t);

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // The content rectangle transformed into the parent's space.
    virtual Rect getBoundingBox() const;

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // A point outside any reachable node space (a non-invertible transform) maps to NaN, which
    // no rectangle contains.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // True between onEnterTransitionDidFinish and onExitTransitionDidStart.
    bool isEntranceFinished() const { return _entranceFinished; }

    // Pauses / resumes this node's actions, timers and scene-graph listeners.
    void pause();
    void resume();

    // --- actions (through the director's action manager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (through the director's scheduler; keyed by name per node)
    // First tick one interval after scheduling; `repeat` extra ticks after the first
    // (REPEAT_FOREVER for no end); `delay` replaces the first interval when non-zero.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key);  // every frame
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // timers and the per-frame update
    // Per-frame `update(dt)`, after actions and before timers.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- drawing
    // Draws the subtree into the renderer's current target. `parentToTarget` maps the parent's
    // space to the target's points. Hidden nodes draw nothing, nor do their children.
    // Children with negative z are drawn before the node, the rest after.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToTarget);
    // Draws the node's own content; `nodeToTarget` maps its local space to the target.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToTarget);

    // --- debugging
    // Most-derived class name, without namespace ("Sprite", "MyGameScene").
    std::string getClassName() const;
    // Path of the picture the node shows, for tree dumps; empty when none.
    virtual std::string getDescriptionPicture() const { return {}; }
    // Text the node shows, for tree dumps; empty when none.
    virtual std::string getDescriptionText() const { return {}; }

    Node();

protected:
    // The start of a scene or layer: the size of the window, the anchor in the middle but not
    // taking part in positioning (the position is the lower-left corner).
    bool initWindowSized();
    // Children must be sorted before they are visited or asked for touches in drawing order.
    bool childrenNeedSort() const { return _reorderDirty; }
    // Marks the cached transforms stale; subclasses that move content call it.
    void markTransformDirty() { _transformDirty = true; }

    Node* _parent = nullptr;
    std::vector<Node*> _children;

private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);

    Vec2 _position;
    Vec2 _anchorPoint;
    bool _ignoreAnchorPointForPosition = false;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _hasAdditionalTransform = false;
    AffineTransform _additionalTransform;
    Size _contentSize;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    bool _running = false;
    bool _entranceFinished = false;
    bool _reorderDirty = false;
    bool _detaching = false;  // being removed: a removal asked for from its exit hooks is already under way
    mutable bool _transformDirty = true;
    mutable AffineTransform _transform;
};

// Creates an object of type T with `new T(args...)`, runs its init, and returns it autoreleased,
// or nullptr (freed) when init fails. Every engine and game `create` goes through it.
template <class T, class... InitArgs>
T* createInstance(InitArgs&&... initArgs) {
    T* object = new T();
    if (object->init(std::forward<InitArgs>(initArgs)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
