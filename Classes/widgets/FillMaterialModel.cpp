/*
 * Shows a sticker that the player drags, scales, turns or deletes; its own texture is the frame,
 * and the decoration and both handles are its children. A touch on the zoom handle first sets the
 * mode in that handle's callback, then reaches the sticker's own listener. The touch start shows
 * the frame and drops a pending hide, moves act by the mode, and the end clears the mode and
 * schedules the hide again.
 */
#include "widgets/FillMaterialModel.h"

#include <algorithm>
#include <cmath>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "frame/SoundPlayer.h"
#include "widgets/Button.h"

using namespace engine;

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

constexpr float kDegreesPerRadian = 57.29578f;
// The finger's distance from the centre at which the sticker has its own size.
constexpr float kUnitScaleDistance = 141.42136f;

}  // namespace

FillMaterialModel* FillMaterialModel::create(const char* path) { return createInstance<FillMaterialModel>(path); }

FillMaterialModel::~FillMaterialModel() {
    if (listener) {
        dispatcher()->removeEventListener(listener);
        safeRelease(listener);
    }
}

bool FillMaterialModel::init(const char* path) {
    if (!initWithFile(kFramePicture)) return false;
    resourceName = path ? path : "";

    closeBtn = Button::create("UI/decorate/dec_btn_close.png");
    zoomBtn = Button::create("UI/decorate/dec_btn_zoom.png");
    contentSprite = Sprite::create(resourceName);
    if (!closeBtn || !zoomBtn || !contentSprite) return false;

    closeBtn->setSwallowTouches(true);
    closeBtn->endedCallback = [this](EventSprite*, int, Touch*) { deleteSelf(); };
    // The handle does not swallow: the sticker's own listener sees the same touch next and
    // finds the zoom mode already chosen.
    zoomBtn->beganCallback = [this](EventSprite*, int, Touch*) {
        moveMode = 2;
        return true;
    };

    contentSprite->setPosition(127, 127);
    zoomBtn->setPosition(254, 0);
    closeBtn->setPosition(0, 254);
    addChild(contentSprite);
    addChild(zoomBtn);
    addChild(closeBtn);
    return true;
}

void FillMaterialModel::sureClick() {
    unschedule(kHideFrameKey);
    updateTipsFrameStatus(0);
}

void FillMaterialModel::scheduleFrameHide(float delay) {
    // Counted from now, not from an earlier request.
    unschedule(kHideFrameKey);
    scheduleOnce([this](float dt) { updateTipsFrameStatus(dt); }, delay, kHideFrameKey);
}

void FillMaterialModel::updateTipsFrameStatus(float) {
    closeBtn->setVisible(false);
    zoomBtn->setVisible(false);
    // Only the texture is swapped: making the sticker itself invisible would hide the decoration,
    // its child, as well.
    setTexture(kClearFramePicture);
    frameShown = false;
}

bool FillMaterialModel::onTouchBegan(Touch* touch, Event*) {
    // Read only at the touch start, so disabling the sticker during a drag does not stop that
    // drag.
    if (!touchEnabled) return false;
    const Vec2 point = convertTouchToNodeSpace(touch);
    const bool onZoom = zoomBtn->getBoundingBox().containsPoint(point);
    if (!contentSprite->getBoundingBox().containsPoint(point) && !onZoom) return false;
    if (onZoom && !zoomBtn->isVisible()) return false;
    if (!frameShown) {
        closeBtn->setVisible(true);
        zoomBtn->setVisible(true);
        setTexture(kFramePicture);
        frameShown = true;
    }
    if (isScheduled(kHideFrameKey)) unschedule(kHideFrameKey);
    // A touch on the zoom handle keeps the mode the handle chose.
    if (!onZoom) moveMode = 1;
    // onTouchMoved measures the turn from the start of the touch and applies it to this angle, so
    // the angle must stay fixed during the drag.
    startRotation = getRotation();
    return true;
}

void FillMaterialModel::onTouchMoved(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    // Still 0 when neither the handle nor onTouchBegan chose a mode. The direction of the drag
    // then picks 2 or 3, and both run the same zoom and turn branch below.
    if (moveMode == 0) {
        const Vec2 drag = convertToNodeSpace(location) - convertToNodeSpace(touch->getStartLocation());
        const float angle = drag.getAngle() * kDegreesPerRadian;
        const bool diagonal = (angle > -65 && angle < -25) || (angle > 115 && angle < 155);
        moveMode = diagonal ? 2 : 3;
    }
    if (moveMode == 1) {
        // Steps add to a position already held within the bounds: at x 540 a step of 30 gives 570
        // and is cut to 550, and a following step of -10 gives 540.
        Vec2 position = getPosition() + touch->getDelta();
        if (position.x < 100) position.x = 100;
        if (position.x > 550) position.x = 550;
        if (position.y < 300) position.y = 300;
        if (position.y > 900) position.y = 900;
        setPosition(position);
    } else if (moveMode == 2 || moveMode == 3) {
        const Vec2 centre = getPosition();
        float scale = centre.distance(location) / kUnitScaleDistance;
        // A finger 70.7 from the centre gives 0.5 and one at 212.1 gives 1.5; beyond these
        // distances it still turns the sticker but no longer scales it.
        scale = std::clamp(scale, 0.5f, 1.5f);
        setScale(scale);
        const Vec2 from = touch->getStartLocation() - centre;
        const Vec2 to = location - centre;
        // The signed angle between the two lines from the centre, counter-clockwise positive,
        // while setRotation counts clockwise; hence the subtraction. From (100, 0) to (0, 100) is
        // 90 degrees, so a start rotation of 10 becomes -80.
        const float turned = std::atan2(from.cross(to), from.dot(to)) * kDegreesPerRadian;
        setRotation(startRotation - turned);
    }
}

void FillMaterialModel::onTouchEnded(Touch*, Event*) {
    moveMode = 0;
    scheduleFrameHide(1.0f);
}

void FillMaterialModel::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void FillMaterialModel::deleteSelf() {
    // The close handle is still inside its touch handler: the sticker and its handles must
    // outlive that handler even when the parent and the store held the last references.
    retain();
    autorelease();
    SingleTon<SoundPlayer>::getInstance()->playEffect("sound/new/delete.mp3");
    if (deleteCallback) deleteCallback(this);
    removeFromParent();
}

void FillMaterialModel::onEnterTransitionDidFinish() {
    Sprite::onEnterTransitionDidFinish();
    // frameShown starts true, so a new sticker displays its handles for 1.5 seconds unless a touch
    // on it cancels the hide first.
    scheduleFrameHide(1.5f);
    if (!listener) {
        listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        // This reference keeps the listener alive while it is off the dispatcher, so the next
        // entrance can register the same one; the destructor gives it back.
        listener->retain();
    }
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void FillMaterialModel::onExitTransitionDidStart() {
    if (listener) dispatcher()->removeEventListener(listener);
    Sprite::onExitTransitionDidStart();
}
