#pragma once

#include <vector>

#include "scene/ScrollView.h"

class EventSprite;
class MyBaseAdapter;

// The scrolling row (or column) of picture items under the making screens. It builds its items
// from an adapter and lays them out with a gap and four margins; for every touch on an item it
// tells a tap (the adapter's item click) from a scroll of the list and from the start of pulling
// the item out of the list, and it keeps the item under the finger still while the list scrolls.
//
// Unlike a plain layer, the list is placed by its anchor point, like a sprite.
class MyScollView : public engine::ScrollView {
public:
    // The finger must move more than this along the list's axis for the touch to be a scroll.
    static constexpr float kScrollDistance = 10;
    // The finger must move more than this before the pull-out test decides.
    static constexpr float kPullDistance = 8;

    // A list with a view of width × height, autoreleased; nullptr when the scroll view cannot be
    // set up. The owning screen then sets the direction, the gap, the margins and the adapter.
    static MyScollView* create(float width, float height);
    using engine::ScrollView::init;
    bool init(float width, float height);
    ~MyScollView() override;

    // Layout settings; they take effect at the next setAdapter.
    void setSpace(float value) { space = value; }
    void setMarginLeft(float value) { marginLeft = value; }
    void setMarginRight(float value) { marginRight = value; }
    void setMarginTop(float value) { marginTop = value; }
    void setMarginBottom(float value) { marginBottom = value; }
    float getSpace() const { return space; }

    // Holds the adapter and builds and lays out its items in the current container. A null
    // adapter only drops the held one: the items stay where they are.
    virtual void setAdapter(MyBaseAdapter* adapter);
    // The item callbacks the list installs on its items: the began answers whether the item
    // takes the touch, the end reports a tap.
    virtual void touchEnd(EventSprite* item, int tag, engine::Touch* touch);
    virtual bool touchDown(EventSprite* item, int tag, engine::Touch* touch);

    // Replaces the items: the glide stops, the drag is dropped, the old items leave with the old
    // container and the adapter's items are built in a new, empty one.
    void changeAdapter(MyBaseAdapter* adapter);
    // Builds the current adapter's items again.
    void updateButton();
    MyBaseAdapter* getAdapter() const { return adapter; }
    // In adapter order.
    const std::vector<EventSprite*>& getItems() const { return items; }
    bool isScrolled() const { return scrolled; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    MyScollView() = default;

protected:
    // Drops every listed item (one reference each); they stay in the container.
    void clearItems();
    // Lifts the lock of the item under the finger and forgets it.
    void releaseTouchedItem();

    std::vector<EventSprite*> items;  // one reference each
    bool scrolled = false;
    float space = 0;
    float marginLeft = 0;
    float marginRight = 0;
    float marginTop = 0;
    float marginBottom = 0;
    MyBaseAdapter* adapter = nullptr;  // one reference
    // The item under the current touch; not retained, null between touches.
    EventSprite* touchedItem = nullptr;
};
