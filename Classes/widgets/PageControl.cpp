#include "widgets/PageControl.h"

#include <algorithm>
#include <cmath>

#include "event/Touch.h"
#include "widgets/Button.h"
#include "widgets/EventSprite.h"

using namespace engine;

namespace {
const char* const kScaleKey = "PageControl.scaleNode";
const char* const kSettleKey = "PageControl.settle";
}  // namespace

PageControl* PageControl::create(float width, float height) { return createInstance<PageControl>(width, height); }

bool PageControl::init(float width, float height) {
    if (!MyScollView::init(width, height)) return false;
    setDirection(Direction::HORIZONTAL);
    return true;
}

void PageControl::setAdapter(MyBaseAdapter* next) {
    // Pages run along x only.
    setDirection(Direction::HORIZONTAL);
    MyScollView::setAdapter(next);
    if (!next) return;
    for (EventSprite* item : items) {
        // A page is not tinted while pressed.
        if (auto* button = dynamic_cast<Button*>(item)) button->setDownColor(Color3B::WHITE());
    }
    itemSize = items.empty() ? Size() : items.front()->getContentSize();
    unscheduleAllCallbacks();
    stopAllActions();
    getContainer()->unscheduleAllCallbacks();
    getContainer()->stopAllActions();
    currentPage = nullptr;
    showPage(0, false);
}

void PageControl::showPage(int index, bool animated) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    showPage(items[index], animated);
}

void PageControl::showPage(EventSprite* item, bool animated) {
    if (!item || items.empty()) return;
    currentPage = item;
    const Vec2 offset(getViewSize().width * 0.5f - item->getPositionX(), 0);
    if (animated) {
        setContentOffset(offset, true);
    } else {
        // A slide still under way would carry the content off the page again.
        getContainer()->stopAllActions();
        setContentOffset(offset, false);
    }
    unschedule(kScaleKey);
    schedule([this](float dt) { scaleNode(dt); }, kScaleInterval, kScaleKey);
    unschedule(kSettleKey);
    scheduleOnce(
        [this](float) {
            unschedule(kScaleKey);
            scaleNode();
            if (!pageChangedCallback) return;
            auto found = std::find(items.begin(), items.end(), currentPage);
            if (found != items.end()) pageChangedCallback(static_cast<int>(found - items.begin()), currentPage);
        },
        kSettleSeconds, kSettleKey);
}

Vec2 PageControl::viewCentre() const { return Vec2(getViewSize().width * 0.5f, getViewSize().height * 0.5f); }

Vec2 PageControl::positionInView(const EventSprite* item) const {
    // Items left behind by a container that was replaced have no parent any more.
    const Node* parent = item->getParent();
    if (!parent) return item->getPosition();
    return convertToNodeSpace(parent->convertToWorldSpace(item->getPosition()));
}

void PageControl::scaleNode(float) {
    const Vec2 centre = viewCentre();
    for (EventSprite* item : items) {
        const float d = std::min(positionInView(item).distance(centre), kScaleDistance);
        item->setScale(1 - d / 400);
    }
}

EventSprite* PageControl::pageForRelease(float dx) const {
    // The point of each item that is measured against the centre: its left edge after a swipe
    // to the left, its right edge after a swipe to the right, else its centre.
    Vec2 edge;
    if (std::fabs(dx) >= kSwipeDistance) edge = Vec2(dx <= 0 ? -itemSize.width * 0.5f : itemSize.width * 0.5f, 0);
    const Vec2 centre = viewCentre();
    EventSprite* best = nullptr;
    float bestDistance = 0;
    for (EventSprite* item : items) {
        const float d = (positionInView(item) + edge).distance(centre);
        // Ties go to the later item.
        if (!best || d <= bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best ? best : currentPage;
}

bool PageControl::onTouchBegan(Touch* touch, Event* event) {
    pageTapped = false;
    const bool accepted = MyScollView::onTouchBegan(touch, event);
    if (accepted) {
        unschedule(kScaleKey);
        touchStart = touch->getLocation();
    }
    return accepted;
}

void PageControl::onTouchMoved(Touch* touch, Event* event) {
    if (!isVisible()) return;
    MyScollView::onTouchMoved(touch, event);
    scaleNode();
    if (moveCallback) moveCallback();
}

void PageControl::onTouchEnded(Touch* touch, Event* event) {
    MyScollView::onTouchEnded(touch, event);
    unscheduleAllCallbacks();
    // A tapped side item has been chosen already, before the list heard of the release.
    if (!pageTapped) currentPage = pageForRelease(touch->getLocation().x - touchStart.x);
    pageTapped = false;
    showPage(currentPage, true);
}

void PageControl::onTouchCancelled(Touch* touch, Event* event) {
    MyScollView::onTouchCancelled(touch, event);
    unscheduleAllCallbacks();
    pageTapped = false;
    showPage(currentPage, false);
}

void PageControl::touchEnd(EventSprite* item, int tag, Touch* touch) {
    if (scrolled || item == currentPage) {
        MyScollView::touchEnd(item, tag, touch);
        return;
    }
    pageTapped = true;
    showPage(item, true);
}
