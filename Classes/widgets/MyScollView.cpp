/*
 * Lays out the adapter's items as a column or a row and sorts a touch on them into a tap, a scroll
 * or a pull. The item under the finger reports first through touchDown, which records it;
 * onTouchBegan then locks it if the list takes the touch, and onTouchMoved may lift that lock or
 * forget the item. On release, touchEnd calls the adapter's click unless the touch became a
 * scroll. To swap the items, changeAdapter installs a new container before setAdapter fills it.
 */
#include "widgets/MyScollView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "event/Touch.h"
#include "scene/Layer.h"
#include "widgets/EventSprite.h"
#include "widgets/MyBaseAdapter.h"

using namespace engine;

MyScollView* MyScollView::create(float width, float height) { return createInstance<MyScollView>(width, height); }

bool MyScollView::init(float width, float height) {
    if (!ScrollView::init(Size(width, height))) return false;
    setIgnoreAnchorPointForPosition(false);
    return true;
}

MyScollView::~MyScollView() {
    clearItems();
    if (adapter) {
        // The adapter may have been given to another list since; its pointer then names that list
        // and is left alone.
        if (adapter->getMyScollView() == this) adapter->setMyScollView(nullptr);
        safeRelease(adapter);
    }
}

void MyScollView::clearItems() {
    // touchedItem holds no reference, so it is let go while the items are still retained.
    releaseTouchedItem();
    for (EventSprite* item : items) item->release();
    items.clear();
}

void MyScollView::releaseTouchedItem() {
    if (!touchedItem) return;
    touchedItem->setLockMove(false);
    touchedItem = nullptr;
}

void MyScollView::setAdapter(MyBaseAdapter* next) {
    // Retained first: the adapter already held may be the one given again.
    safeRetain(next);
    safeRelease(adapter);
    adapter = next;
    if (!adapter) return;
    adapter->setMyScollView(this);
    clearItems();

    float maxW = 0, maxH = 0;
    for (int i = 0; i < adapter->getCount(); ++i) {
        EventSprite* item = adapter->getItem(i);
        if (!item) {
            // An empty stand-in keeps the following items at their adapter index.
            log("MyScollView: item %d is missing", i);
            item = new EventSprite();
            item->init();
            item->autorelease();
        }
        item->retain();
        items.push_back(item);
        maxW = std::max(maxW, item->getContentSize().width);
        maxH = std::max(maxH, item->getContentSize().height);
    }

    auto place = [this](EventSprite* item, const Vec2& position) {
        item->beganCallback = [this](EventSprite* s, int tag, Touch* t) { return touchDown(s, tag, t); };
        item->endedCallback = [this](EventSprite* s, int tag, Touch* t) { touchEnd(s, tag, t); };
        item->setPosition(position);
        getContainer()->addChild(item);
        item->savePosition();
    };

    const Size& view = getViewSize();
    if (getDirection() == Direction::VERTICAL) {
        // Item 0 on top: placed from the last one upwards.
        const float x = marginLeft + std::max(maxW, view.width) * 0.5f;
        float y = marginBottom;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const float h = (*it)->getContentSize().height;
            y += h * 0.5f;
            place(*it, Vec2(x, y));
            y += h * 0.5f + space;
        }
        // The loop adds a gap after the topmost item too, and it is taken off here. With gap 10,
        // no margins and a 60-high item below a 40-high one, the centres are 30 and 90, y ends at
        // 120 and the height is 110.
        setContentSize(Size(x + maxW * 0.5f + marginRight, y + marginTop - space));
        setContentOffset(Vec2(0, view.height - getContentSize().height), false);
    } else {
        const float y = marginBottom + std::max(maxH, view.height) * 0.5f;
        float x = marginLeft;
        for (EventSprite* item : items) {
            const float w = item->getContentSize().width;
            x += w * 0.5f;
            place(item, Vec2(x, y));
            // Items in a row stand two gaps apart, against one in a column.
            x += w * 0.5f + 2 * space;
        }
        setContentSize(Size(x - space + marginRight, y + maxH * 0.5f + marginTop));
        setContentOffset(Vec2::ZERO(), false);
    }
}

void MyScollView::changeAdapter(MyBaseAdapter* next) {
    unscheduleAllCallbacks();
    _touches.clear();
    _dragging = false;
    _touchMoved = false;
    releaseTouchedItem();
    // setAdapter adds to whatever container is current, so without this swap the new items would
    // join the old ones.
    setContainer(Layer::create());
    setAdapter(next);
}

void MyScollView::updateButton() { changeAdapter(adapter); }

bool MyScollView::touchDown(EventSprite* item, int, Touch* touch) {
    if (!isVisible()) return false;
    // An item partly scrolled out reaches past the view's edge; a touch on that clipped part is
    // refused and not recorded.
    if (isClippingToBounds()) {
        const Size& view = getViewSize();
        if (!Rect(0, 0, view.width, view.height).containsPoint(convertTouchToNodeSpace(touch))) return false;
    }
    touchedItem = item;
    return true;
}

void MyScollView::touchEnd(EventSprite* item, int, Touch*) {
    // The click may replace the items or take the list off the screen: both live to the end of
    // the frame.
    item->retain();
    item->autorelease();
    retain();
    autorelease();
    if ((!scrolled || item->isRequsetMove()) && adapter) {
        // Copied out of the adapter, so the callable lasts through the call even if the handler
        // sets another click or releases the adapter.
        MyBaseAdapter::ItemClick click = adapter->getItemClick();
        auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end()) {
            // Left behind by an earlier adapter: it has no index in this one.
            log("MyScollView: the item touched is not in the list");
        } else if (click) {
            click(item, static_cast<int>(found - items.begin()), this);
        }
    }
    // If the click rebuilt the list, clearItems has already forgotten the item and this does
    // nothing.
    releaseTouchedItem();
}

bool MyScollView::onTouchBegan(Touch* touch, Event* event) {
    scrolled = false;
    _touches.clear();
    const bool accepted = ScrollView::onTouchBegan(touch, event);
    if (touchedItem) {
        touchedItem->setLockMove(accepted);
        // A refused touch never comes back to the list, so the list lets go of the item now.
        if (!accepted) touchedItem = nullptr;
    }
    return accepted;
}

void MyScollView::onTouchMoved(Touch* touch, Event* event) {
    if (touchedItem && touchedItem->isRequsetMove()) {
        // The item is being pulled out: the list stands still.
        unscheduleAllCallbacks();
        getContainer()->stopAllActions();
        return;
    }
    // Keeps only the newest finger, so the base handles the drag as a single touch.
    if (_touches.size() > 1) _touches.erase(_touches.begin(), _touches.end() - 1);
    ScrollView::onTouchMoved(touch, event);

    const Vec2 d = touch->getLocation() - touch->getStartLocation();
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    const float angle = static_cast<float>(std::atan2(d.y, d.x) / 3.141592653589793 * 180);
    const float absAngle = std::fabs(angle);
    bool pull;
    if (getDirection() == Direction::VERTICAL) {
        if (std::fabs(d.y) > kScrollDistance) scrolled = true;
        // Angles are measured from the rightward direction, so the sideways test is lopsided: a
        // move of (10, 10) is 45 degrees and pulls, while (-10, 10) is 135 and does not.
        pull = absAngle < 60 || absAngle > 150;
    } else {
        if (std::fabs(d.x) > kScrollDistance) scrolled = true;
        pull = absAngle > 30 && absAngle < 150;
    }
    if (dist > kPullDistance && touchedItem) {
        if (pull) {
            touchedItem->setLockMove(false);
        } else {
            // This is decided past kPullDistance, sooner than a scroll: a straight 9-unit drag
            // along the axis forgets the item, yet touchEnd still counts it as a tap.
            touchedItem = nullptr;
        }
    }
}

void MyScollView::onTouchEnded(Touch* touch, Event* event) {
    releaseTouchedItem();
    ScrollView::onTouchEnded(touch, event);
}

void MyScollView::onTouchCancelled(Touch* touch, Event* event) {
    releaseTouchedItem();
    ScrollView::onTouchCancelled(touch, event);
}
