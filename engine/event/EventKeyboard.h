#pragma once

#include "event/Event.h"

namespace engine {

// A key going down or up. `Back` is the device back key; the desktop host maps its own keys.
class EventKeyboard : public Event {
public:
    enum class KeyCode {
        Unknown,
        Back,
        Menu,
        Escape,
        Backspace,
        Enter,
        Space,
        LeftArrow,
        RightArrow,
        UpArrow,
        DownArrow,
        F12,
    };

    EventKeyboard(KeyCode keyCode, bool pressed) : Event(Type::Keyboard), _keyCode(keyCode), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

}  // namespace engine
