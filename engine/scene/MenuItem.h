#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {

// Something a Menu can press: it is selected while a finger is down over it and activated (its
// callback fires, with the item as sender) when the finger is lifted over it. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool init() override;
    bool initWithCallback(const Callback& callback);

    void setCallback(const Callback& callback) { _callback = callback; }
    // Fires the callback when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    // A disabled item is never selected or activated.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // Whether the world point lies on the item's content rectangle (edges included).
    bool containsWorldPoint(const Vec2& worldPoint) const;

    MenuItem() = default;

private:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

}  // namespace engine
