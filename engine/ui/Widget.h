#pragma once

#include <functional>

#include "base/Ref.h"
#include "data/Value.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "scene/Node.h"

// The widgets of the UI layouts live in a namespace of their own: the game has touchable
// sprites named like some of them (its own Button), and the scene graph has a ScrollView.
namespace engine::ui {

// A node of a UI layout: a picture, a text, a panel, a button or a scroll view.
//
// A widget takes a touch only when it is touch-enabled and enabled, it and every ancestor node
// are visible, and the point lies inside its content rectangle (and inside the view of every
// clipping widget it sits in). It then holds that finger and reports BEGAN, MOVED while the
// finger moves, and ENDED when the finger lifts inside it, or CANCELED when it lifts outside or
// the touch is cancelled. A held finger is swallowed: nothing behind the widget sees it.
//
// Touches come through a one-by-one listener registered on the widget with scene-graph priority,
// so "remove the listeners of a node and everything under it" silences the widget. The listener
// is registered whenever the widget enters the stage with touch enabled, and when touch is
// enabled while it is on stage.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // Replaces the callback; an empty function clears it (the widget still takes and swallows
    // touches). The callback may replace itself or remove the widget.
    void addTouchEventListener(const TouchEventCallback& callback);

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // A disabled widget takes no touches (a button also shows its disabled picture).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // True while a finger holds the widget and is over it (a button shows its pressed look).
    bool isHighlighted() const { return _highlighted; }

    // True when the widget and every node above it are visible.
    bool isVisibleOnScreen() const;
    // True when the world point lies inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The full test a touch must pass to be taken (see the class comment).
    bool canTakeTouchAt(const Vec2& worldPoint) const;

    // Carried along from the layout file unread; null when the file has none.
    void setLayoutParameter(const Value& parameter) { _layoutParameter = parameter; }
    const Value& getLayoutParameter() const { return _layoutParameter; }

    // The nearest ancestor that is a widget; nullptr when the parent is none.
    Widget* getWidgetParent() const;

    // World points of the held finger's began, latest move and end.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Gives the held finger up to an ancestor that takes it over (a scroll view starting a drag):
    // the widget reports CANCELED now and from then on only passes the finger's events upwards.
    void handOverTouch();

    // For tests and tools: the listener the widget is reached through (nullptr before the first
    // registration).
    EventListenerTouchOneByOne* getTouchListener() const;

    void onEnter() override;
    void onExit() override;

    Widget();

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Called on every widget above one that holds a finger, for each event of that finger, before
    // the holder reports it; a scroll view turns a sideways move into a drag here.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Whether children outside the content rectangle are cut off (and so cannot be touched there).
    virtual bool clipsChildren() const { return false; }
    // The look follows the pressed and enabled states.
    virtual void onPressStateChanged() {}

    void setHighlighted(bool highlighted);
    void reportTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    bool isHoldingTouch() const { return _holdingTouch; }

private:
    void registerTouchListener();
    void unregisterTouchListener();

    bool _touchEnabled = false;
    bool _enabled = true;
    bool _swallowTouches = true;
    bool _highlighted = false;
    bool _holdingTouch = false;
    bool _touchHandedOver = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    TouchEventCallback _callback;
    RefPtr<Touch> _heldTouch;
    RefPtr<EventListenerTouchOneByOne> _listener;
    Value _layoutParameter;
};

}  // namespace engine::ui
