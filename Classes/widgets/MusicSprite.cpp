/*
 * A slider bar that shows its value by sliding a copy of its picture under a stencil of the same
 * shape. Setting a fraction and dragging both end in changePosition, which clamps the value, moves
 * the fill and reports the new fraction if the value changed. The touch listener is made at the
 * first entrance end, taken off at exit and reused.
 */
#include "widgets/MusicSprite.h"

#include <algorithm>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "scene/ClippingNode.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

MusicSprite* MusicSprite::create(const std::string& path) { return createInstance<MusicSprite>(path); }

bool MusicSprite::init(const std::string& path) {
    if (!Node::init()) return false;
    Sprite* stencil = Sprite::create(path);
    Sprite* fill = Sprite::create(path);
    if (!stencil || !fill) return false;
    const Size size = stencil->getContentSize();
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    stencil->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));

    ClippingNode* clip = ClippingNode::create(stencil);
    if (!clip) return false;
    clip->setAlphaThreshold(kAlphaThreshold);
    addChild(clip);

    // Its right edge marks how far the bar is filled.
    fillSprite = fill;
    // With the anchor on the right edge, x is the filled width: on a bar 400 wide, value 0.25 puts
    // that edge at 100, and the stencil hides what lies left of 0.
    fillSprite->setAnchorPoint(Vec2(1, 0));
    clip->addChild(fillSprite);

    barWidth = size.width;
    // Needs fillSprite and barWidth, so it comes after both are set.
    setCurentPercent(1);
    return true;
}

MusicSprite::~MusicSprite() {
    if (listener) {
        dispatcher()->removeEventListener(listener);
        safeRelease(listener);
    }
}

// With a range of 0.2 to 0.8, fraction 0.5 becomes value 0.5; the report in changePosition turns
// it back into 0.5 of the range.
void MusicSprite::setCurentPercent(float fraction) { changePosition(minValue + (maxValue - minValue) * fraction); }

void MusicSprite::changePosition(float value) {
    value = std::clamp(value, minValue, maxValue);
    curentValue = value;
    // Dragging on past an end keeps giving the same clamped value, which is neither drawn nor
    // reported again.
    if (value == lastValue) return;
    fillSprite->setPositionX(value * barWidth);
    // Noted before the report, so that a report that sets another value is not undone here.
    lastValue = value;
    if (valueCallback) {
        // The report may take the slider off the screen: it lives to the end of the frame.
        retain();
        autorelease();
        valueCallback(getTag(), (value - minValue) / (maxValue - minValue));
    }
}

void MusicSprite::setEnable(bool on) {
    enabled = on;
    // Without a listener the flag alone is kept, and the first entrance applies it.
    if (listener) listener->setEnabled(on);
}

bool MusicSprite::onTouchBegan(Touch* touch, Event*) {
    // Only the filled part takes a touch: 400 wide at value 0.25, a touch at x 150 is refused.
    const Rect filled(0, 0, curentValue * barWidth, getContentSize().height);
    return filled.containsPoint(convertTouchToNodeSpace(touch));
}

void MusicSprite::onTouchMoved(Touch* touch, Event*) {
    if (barWidth <= 0) return;
    // The drag is relative, so the bar does not jump to the finger: a step of 40 on a width of 400
    // adds 0.1. Because curentValue is already clamped, turning back at an end takes effect at
    // once.
    changePosition(curentValue + touch->getDelta().x / barWidth);
}

// Nothing is left to do at the end, since each move has already set and reported its value.
void MusicSprite::onTouchEnded(Touch*, Event*) {}

void MusicSprite::onTouchCancle(Touch*, Event*) {}

void MusicSprite::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (!listener) {
        listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->setEnabled(enabled);
        listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancle(touch, event); };
        listener->retain();
    }
    // Taken off first so that the listener is not registered twice if it is still on the
    // dispatcher.
    dispatcher()->removeEventListener(listener);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MusicSprite::onExitTransitionDidStart() {
    if (listener) dispatcher()->removeEventListener(listener);
    Node::onExitTransitionDidStart();
}
