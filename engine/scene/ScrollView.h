#pragma once

#include <vector>

#include "base/Ref.h"
#include "scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

// A window (the view, `getViewSize()` points from the node's lower-left corner) onto a container
// that slides behind it. The container's position is the content offset and its content size the
// content size; what lies outside the view is clipped away unless clipping is switched off.
// Children added to the scroll view go into the container.
//
// A finger that goes down inside the visible view drags the container along the direction. When
// it lifts, the content glides on and slows down (a per-frame timer of the scroll view), then
// slides back into range if it was left past an edge (a move action on the container). A
// subclass stops both with unscheduleAllCallbacks() and getContainer()->stopAllActions().
//
// Offsets in range run from (view − content) to 0 on each axis, so that at 0 the content's left
// edge and at (view − content) its top edge meet the view's. Content smaller than the view rests
// against the view's left and top edges.
//
// The view's own listener (one-by-one, scene-graph priority, swallowing) calls the virtual
// onTouch… handlers, and the content follows a finger while it is the only one held; the container's children are in front of the scroll view, so their
// listeners are asked first. Layer-like: anchor (0.5, 0.5), ignored for positioning unless that
// is switched off.
class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    // Seconds the content takes to slide back into range.
    static constexpr float kBounceDuration = 0.15f;
    // The gliding speed left after each 1/60 s; it ends below kStopSpeed points a frame.
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kStopSpeed = 1.0f;
    // Gliding past an edge stops this far out (a share of the view) at most.
    static constexpr float kOvershootRatio = 0.2f;
    // A finger that lifts more than this many frames after its last move does not throw.
    static constexpr unsigned kThrowFrames = 3;

    // A view of `viewSize` over `container`, or over a new empty layer the size of the view.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    bool init() override;
    bool init(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    // The view in world points.
    Rect getViewRect() const;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    Node* getContainer() const { return _container.get(); }
    // Takes `container` in place of the current one, which leaves with everything on it (and is
    // cleaned up). The new container is placed by its lower-left corner: its anchor becomes (0, 0).
    void setContainer(Node* container);

    // The container's content size. (The node's own content size, seen through Node, is the view.)
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    // Without animation the container jumps there (clamped into range when bounce is off);
    // animated, it slides there in kBounceDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // Slides the container there in `seconds` (an action on the container).
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    // The ends of the range on each axis.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;

    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    // True while the content glides after a release or slides back into range.
    bool isScrolling() const;

    // The touch handlers of the view's listener.
    // Began: refused when the view or an ancestor is hidden or the finger is outside the view.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    // Moved: the content follows the finger along the direction.
    virtual void onTouchMoved(Touch* touch, Event* event);
    // Ended, cancelled: the content glides on, slows down and slides back into range.
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    using Layer::addChild;
    void addChild(Node* child, int localZOrder) override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentToTarget) override;

    ScrollView() = default;

protected:
    // The fingers the view holds, in the order they went down.
    std::vector<Touch*> _touches;
    // True from the first finger down until the last one lifts.
    bool _dragging = false;
    // True once the held finger has moved.
    bool _touchMoved = false;
    // The finger's last point, in the view's own space.
    Vec2 _touchPoint;
    // How far the content moved in the finger's last frame: the glide carries that on.
    Vec2 _scrollDistance;
    RefPtr<Node> _container;

    // Slides (or, not animated, jumps) the content back into range along the direction.
    void relocateContainer(bool animated);
    // The offset brought into range along the direction.
    Vec2 clampedOffset(const Vec2& offset) const;

private:
    void endTouch(Touch* touch);
    void decelerate(float dt);
    void stopScrolling();
    Vec2 alongDirection(const Vec2& v) const;
    Size scaledContentSize() const;

    Size _viewSize;
    Direction _direction = Direction::BOTH;
    unsigned _lastMoveFrame = 0;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace engine
