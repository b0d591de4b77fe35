#pragma once

#include "ui/Layout.h"

namespace engine::ui {

// A window (the content size, the "view") onto a larger inner container that slides behind it.
// Widgets added to the scroll view go into the inner container; the content is clipped to the
// view, and children outside it take no touches. The inner container starts with its left edge
// on the view's left edge and its top edge on the view's top edge; it is never smaller than the
// view.
//
// A finger on the view drags the container along the scroll direction. A finger that starts on a
// child widget stays the child's until it has moved more than a few points along the direction:
// then the child reports CANCELED and the drag takes over. Released past an edge (with bounce on,
// the container follows the finger at half speed there), the container slides back.
// Touch-enabled.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    // How far (points) a finger on a child must move before the view takes it over as a drag.
    static constexpr float kDragThreshold = 8;
    // Seconds the container takes to slide back after being released past an edge.
    static constexpr float kBounceBackTime = 0.3f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }

    Layout* getInnerContainer() const { return _inner.get(); }
    // A dimension smaller than the view's is taken as the view's.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    // The view's size; the inner container keeps its top edge where it was relative to the view's.
    void setContentSize(const Size& size) override;

    // Percentages of the scrollable range: horizontally 0 = left edge, 100 = right edge shown;
    // vertically 0 = top, 100 = bottom. Targets beyond the range stop at its edge.
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentVertical(float percent);
    // Slides there in `time` seconds on stepped frames: at an even speed, or, attenuated, fast at
    // first and slowing to a stop. A time of 0 jumps.
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }
    bool isDragging() const { return _dragging; }

    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    // Children of the inner container are removed from it.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onExit() override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    // The container positions that keep the view covered.
    Rect scrollRange() const;
    Vec2 clampToRange(const Vec2& position) const;
    Vec2 alongDirection(const Vec2& v) const;
    void autoScrollTo(const Vec2& target, float time, bool attenuated);
    void stepAutoScroll(float dt);

    void dragBegan(Touch* touch);
    void dragMoved(Touch* touch, Widget* sender);
    void dragEnded(Touch* touch);
    void dragBy(const Vec2& delta);

    RefPtr<Layout> _inner;
    Direction _direction = Direction::VERTICAL;
    bool _bounce = true;

    RefPtr<Touch> _dragTouch;
    Vec2 _dragStart;
    Vec2 _fingerPosition;
    bool _dragging = false;

    bool _autoScrolling = false;
    bool _autoAttenuated = false;
    Vec2 _autoFrom, _autoTo;
    float _autoTime = 0, _autoElapsed = 0;
};

}  // namespace engine::ui
