/*
 * Turns tilt readings of the device into the sprite's rotation and shows a rocking hint in the
 * current scene while tilting is on. The acceleration listener is built at the first entrance,
 * registered at every entrance and taken off at every exit; the on/off flag may be set at any time
 * and is carried over once the listener exists. A reading goes through didAccelerate, which
 * rotates first and reports second.
 */
#include "widgets/AccelSprite.h"

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/Acceleration.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerAcceleration.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/VbVisibleRect.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Rocks the hint twice towards the tilt, then rests hidden: one cycle of 2.7 s.
Action* rockForever() {
    // The zero-length RotateTo snaps the picture upright so that each half-second swing to -30
    // starts from 0, and Show undoes the Hide of the previous cycle.
    return RepeatForever::create(Sequence::create(Show::create(), RotateTo::create(0, 0), RotateTo::create(0.5f, -30),
                                                  DelayTime::create(0.2f), RotateTo::create(0, 0),
                                                  RotateTo::create(0.5f, -30), Hide::create(),
                                                  DelayTime::create(1.5f)));
}
}  // namespace

AccelSprite* AccelSprite::create(const std::string& path) {
    return createWith<AccelSprite>([&](AccelSprite* s) { return s->initWithFile(path); });
}

AccelSprite* AccelSprite::createWithNoCache(const std::string& path) {
    return createWith<AccelSprite>([&](AccelSprite* s) { return s->initWithNoCache(path); });
}

AccelSprite::~AccelSprite() {
    if (accelListener) {
        dispatcher()->removeEventListener(accelListener);
        safeRelease(accelListener);
    }
}

void AccelSprite::onEnterTransitionDidFinish() {
    MoveSprite::onEnterTransitionDidFinish();
    if (!accelListener) {
        accelListener = EventListenerAcceleration::create(
            [this](Acceleration* acceleration, Event* event) { didAccelerate(acceleration, event); });
        accelListener->retain();
    }
    accelListener->setEnabled(accelEnabled);
    // Taking it off first keeps a single registration however often this runs; the retained
    // reference keeps the listener alive in between.
    dispatcher()->removeEventListener(accelListener);
    dispatcher()->addEventListenerWithSceneGraphPriority(accelListener, this);
}

void AccelSprite::onExitTransitionDidStart() {
    if (accelListener) dispatcher()->removeEventListener(accelListener);
    MoveSprite::onExitTransitionDidStart();
}

void AccelSprite::didAccelerate(Acceleration* acceleration, Event*) {
    // A reading of -0.5 gives -45 and turns the sprite; 0.2 gives 18 and -1 gives exactly -90, and
    // both leave the rotation alone and skip the callback.
    double angle = acceleration->x * 90;
    log("======= rote = %f", angle);
    if (minAngle < angle && angle < maxAngle) {
        setRotation(static_cast<float>(angle));
        if (tiltCallback) tiltCallback(this, acceleration);
    }
}

void AccelSprite::setAccelEnable(bool enabled) {
    accelEnabled = enabled;
    if (accelListener) accelListener->setEnabled(enabled);
    // The hint belongs to the scene, not to this sprite, and is found again by its tag; without a
    // current scene only the flag and the listener change.
    BaseScene* scene = GameControl::getInstance()->getCurentScene();
    if (!scene) return;
    if (!enabled) {
        scene->removeChildByTag(kTiltHintTag, true);
        return;
    }
    Sprite* hint = Sprite::create("UI/public/incline.png");
    if (!hint) return;
    hint->setTag(kTiltHintTag);
    hint->setPosition(namespaceVb::VbVisibleRect::getCenterOfScene());
    scene->addChild(hint, kTiltHintZOrder);
    hint->runAction(rockForever());
}
