#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"

namespace engine {
class EventListenerCustom;
class EventListenerKeyboard;
class Node;
}  // namespace engine

// The back-key service. Releasing the device's back key broadcasts the custom event "onBack";
// its handlers are asked front-most owner first (drawing order), and the first one that answers
// true consumes the key, so the rest are not asked. An owner off stage is not asked.
class KeyBackEvent {
public:
    static constexpr const char* kEventName = "onBack";

    // True once a handler has consumed the current back key.
    static bool onBackFalag;

    // The one instance; on first use it installs the back-key listener at fixed priority 1.
    static KeyBackEvent* getInstance();

    // Registers a handler for the owner, asked in the owner's drawing order.
    void addBackEvent(const std::function<bool()>& handler, engine::Node* owner);
    // Removes every back-key handler of the owner.
    void removeEvent(engine::Node* owner);

    // What releasing the back key does: clear the flag and ask the handlers.
    void dispatchBack();

private:
    KeyBackEvent();
    // Puts the key listener back when the engine was torn down and started again.
    void installKeyListener();

    struct Handler {
        engine::Node* owner;
        engine::RefPtr<engine::EventListenerCustom> listener;
    };

    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
    std::vector<Handler> _handlers;
};
