#pragma once

#include <vector>

#include "base/Ref.h"
#include "scene/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A full-screen holder of menu items at (0, 0) with its own one-finger touch listener
// (scene-graph priority, swallowing). A finger is taken when it goes down on an enabled, visible
// item while the menu and all its ancestors are visible and the menu is enabled; the item under
// the finger is selected as it moves, and lifting it over an item activates that item. Lifting it
// elsewhere, or a cancel, activates nothing. One finger at a time.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(Items*... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    Menu() = default;

protected:
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // The front-most enabled, visible item under the world point; nullptr when none.
    MenuItem* itemAt(const Vec2& worldPoint);

private:
    void select(MenuItem* item);

    EventListenerTouchOneByOne* _listener = nullptr;
    RefPtr<MenuItem> _selectedItem;
    bool _tracking = false;
    bool _enabled = true;
};

}  // namespace engine
