#pragma once

#include "frame/BaseStepLayer.h"
#include "ui/Widget.h"

// The base of every play screen and popup built from a UI layout: the layout's buttons named
// "public_btn_next", "public_btn_home" and "public_btn_back" lead to nextClick, homeClick and
// preClick, any other button to touchEnd. The buttons are dead until the entrance transition
// has ended and again from the start of the exit transition.
class ByBaseStep : public BaseStepLayer {
public:
    // A layout button other than the three navigation buttons was released inside itself.
    virtual void touchEnd(engine::ui::Widget* widget);
    // Back: to the scene the controller kept (none is kept, so only the sound plays).
    virtual void preClick();
    // Home: asks whether to start over; yes shows a full-screen ad, then a new home screen.
    virtual void homeClick();
    // Next: the sound, then the change to the queued screen. Screens queue their next screen
    // before calling it.
    virtual void nextClick();

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // Gives the widget and every widget below it, depth first, this screen's button handler
    // (buttons only, with the pressed zoom on).
    void addLis(engine::ui::Widget* widget);
    // Clears the touch handler of the widget and of every widget below it.
    void removeLis(engine::ui::Widget* widget);
    void touchBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    // The root of the screen's UI layout; the screen stores it when it loads the layout.
    engine::ui::Widget* layoutRoot = nullptr;
    bool buttonsLocked = true;
};
