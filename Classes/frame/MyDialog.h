#pragma once

#include <functional>
#include <string>

#include "frame/EventLayer.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class EventSprite;

// The confirmation dialog: a message on a panel with a yes and a no button, or one OK button.
// The panel grows in over 0.15 s; a button released while the dialog is idle (or the back key,
// also while it is still opening, as no) shrinks it away over 0.15 s, and on the next frame the
// dialog leaves its parent and then reports the button. The caller sets `dialogCallback` and adds
// the dialog to the running scene; its own z-order keeps it above the screen.
class MyDialog : public EventLayer {
public:
    using DialogCallback = std::function<void(MyDialog* dialog, int tag, int button)>;

    static constexpr int kZOrder = 9999;
    static constexpr int kButtonYes = 0;  // also the OK button
    static constexpr int kButtonNo = 1;
    static constexpr float kAnimationSeconds = 0.15f;

    enum class State { Opening, Idle, Closing };

    // Called after the dialog has left its parent, with the dialog (still valid during the call),
    // its tag and the button: 0 yes or OK, 1 no (also the back key).
    DialogCallback dialogCallback;

    // An empty `noImage` gives one OK button, otherwise yes and no; the images choose nothing else.
    static MyDialog* create(const std::string& message, const std::string& yesImage, const std::string& noImage);
    using EventLayer::init;
    bool init(const std::string& message, const std::string& yesImage, const std::string& noImage);

    State getState() const { return _state; }
    // The button that closed the dialog; -1 while it is open.
    int getPressedButton() const { return _button; }
    engine::Sprite* getPanel() const { return _panel; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    MyDialog() = default;

private:
    bool addButton(const std::string& picture, int tag, float x);
    void onButtonEnded(EventSprite* sprite, int tag, engine::Touch* touch);
    bool onBack();
    void close(int button);
    void finishClose();

    engine::Sprite* _panel = nullptr;  // a child
    State _state = State::Opening;
    int _button = -1;
};
