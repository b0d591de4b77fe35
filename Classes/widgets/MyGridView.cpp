/*
 * Builds the adapter's items, hooks their touches to the list's tap handling and sets them out in
 * equal cells. The layout takes cell size, gap, margins and direction as they stand when
 * setAdapter runs, so they have to be set before it. During a drag, onTouchMoved raises the flag
 * that touchEnd reads to tell a scroll from a tap.
 */
#include "widgets/MyGridView.h"

#include <algorithm>

#include "base/Log.h"
#include "event/Touch.h"
#include "widgets/EventSprite.h"
#include "widgets/MyBaseAdapter.h"

using namespace engine;

MyGridView* MyGridView::create() { return createInstance<MyGridView>(); }

MyGridView* MyGridView::create(float width, float height) { return createInstance<MyGridView>(width, height); }

bool MyGridView::init() {
    if (!ScrollView::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    return true;
}

void MyGridView::setAdapter(MyBaseAdapter* next) {
    // Retained first: the adapter already held may be the one given again.
    safeRetain(next);
    safeRelease(adapter);
    adapter = next;
    if (!adapter) return;
    clearItems();

    const int count = adapter->getCount();
    for (int i = 0; i < count; ++i) {
        EventSprite* item = adapter->getItem(i);
        if (!item) {
            // An empty stand-in keeps the following items in their cells.
            log("MyGridView: item %d is missing", i);
            item = new EventSprite();
            item->init();
            item->autorelease();
        }
        item->beganCallback = [this](EventSprite* s, int tag, Touch* t) { return touchDown(s, tag, t); };
        item->endedCallback = [this](EventSprite* s, int tag, Touch* t) { touchEnd(s, tag, t); };
        item->setTag(i);
        item->setAnchorPoint(Vec2(0, 1));
        item->retain();
        items.push_back(item);
    }

    const float w = itemSize.width, h = itemSize.height;
    const Size& view = getViewSize();
    if (getDirection() == Direction::VERTICAL) {
        const int columns = std::max(col, 1);
        // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 =
        // 3 rows.
        const int rows = (count + columns - 1) / columns;
        const float top = marginBottom + h * rows + space * (rows - 1);
        for (int i = 0; i < count; ++i) {
            items[i]->setPosition(Vec2(marginLeft + (space + w) * (i % columns), top - (space + h) * (i / columns)));
            getContainer()->addChild(items[i]);
        }
        setContentSize(Size(marginLeft + w * columns + space * (columns - 1) + marginRight, marginTop + top));
        // Lines the content's top up with the view's top: a 300-high view over 500-high content
        // gets -200.
        setContentOffset(Vec2(0, view.height - getContentSize().height), false);
    } else {
        const int rows = std::max(row, 1);
        const int columns = (count + rows - 1) / rows;
        for (int i = 0; i < count; ++i) {
            // With 2 rows, height 115, gap 10 and no bottom margin, the cell tops lie at 2 * 125 -
            // 10 = 240 and 125 - 10 = 115, so the lower cell rests on 0.
            items[i]->setPosition(
                Vec2(marginLeft + (space + w) * (i / rows), marginBottom + (space + h) * (rows - i % rows) - space));
            getContainer()->addChild(items[i]);
        }
        setContentSize(Size(marginLeft + (space + w) * columns - space + marginRight,
                            marginTop + marginBottom + (space + h) * rows - space));
        setContentOffset(Vec2::ZERO(), false);
    }
}

void MyGridView::onTouchMoved(Touch* touch, Event* event) {
    // Goes straight to the base scroll view, past MyScollView's pull-out test, so no move here
    // lifts the lock on the touched item.
    ScrollView::onTouchMoved(touch, event);
    if (touch->getLocation().distance(touch->getStartLocation()) > kScrollDistance) scrolled = true;
}
