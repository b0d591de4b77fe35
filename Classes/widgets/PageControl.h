#pragma once

#include <functional>

#include "widgets/MyScollView.h"

// A horizontal carousel over the list: the item nearest the centre of the view is shown largest
// and, when the finger lifts, the content snaps so that one item (the page) stands in the centre.
// A swipe of 10 units or more moves on to the next item in the swipe's direction; a tap on a
// side item brings it to the centre instead of reporting a click.
class PageControl : public MyScollView {
public:
    using MoveCallback = std::function<void()>;
    using PageChangedCallback = std::function<void(int index, EventSprite* item)>;

    // A release this far (or farther) from where the touch began is a swipe.
    static constexpr float kSwipeDistance = 10;
    // scaleNode runs this often while the content slides to a page.
    static constexpr float kScaleInterval = 0.01f;
    // The page is settled (and reported) this long after showPage.
    static constexpr float kSettleSeconds = 0.15f;
    // Items shrink with their distance from the centre, down to 0.75 at this distance.
    static constexpr float kScaleDistance = 100;

    // Called after each move of the finger over the control.
    MoveCallback moveCallback;
    // Called when a page has settled in the centre.
    PageChangedCallback pageChangedCallback;

    static PageControl* create(float width, float height);
    bool init(float width, float height);

    // Lays the items out in a row and shows item 0 at once.
    void setAdapter(MyBaseAdapter* adapter) override;
    // Nothing when the index is not an item's.
    void showPage(int index, bool animated);
    // Brings the item to the centre, sliding there when animated; nothing for a null item or an
    // empty list.
    void showPage(EventSprite* item, bool animated);
    // Scales every item by its distance from the centre of the view.
    void scaleNode(float dt = 0);

    EventSprite* getCurrentPage() const { return currentPage; }
    const engine::Size& getItemSize() const { return itemSize; }

    void touchEnd(EventSprite* item, int tag, engine::Touch* touch) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    PageControl() = default;

private:
    // The item's position in the control's own coordinates.
    engine::Vec2 positionInView(const EventSprite* item) const;
    engine::Vec2 viewCentre() const;
    // The page a release `dx` units from where the touch began settles on.
    EventSprite* pageForRelease(float dx) const;

    engine::Vec2 touchStart;
    engine::Size itemSize;
    EventSprite* currentPage = nullptr;  // one of items, not retained
    // A tap on a side item has already chosen the page of this touch.
    bool pageTapped = false;
};
