/*
 * Shows a picture through a mask and slides one against the other at a steady speed. Setting up
 * goes through hold, which builds the clipping node, and then records the start height and the
 * distance that the slide relies on. resumAction starts or continues the slide and pasuAction
 * halts it; once endAction has marked it ended, resumAction does nothing until resetScrSprite.
 * ShadeSprite moves the picture, ShadeMaskSprite an inverted mask.
 */
#include "widgets/ShadeSprite.h"

#include <cmath>

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "scene/ClippingNode.h"
#include "scene/Sprite.h"

using namespace engine;

ShadeSprite* ShadeSprite::create(const std::string& sourcePath, const std::string& maskPath,
                                 const Vec2& sourcePosition, const Vec2& maskPosition, shde_action_type type) {
    auto* level = new ShadeSprite();
    if (level->init() && level->initSprite(sourcePath, maskPath, sourcePosition, maskPosition, type)) {
        level->autorelease();
        return level;
    }
    delete level;
    return nullptr;
}

ShadeSprite* ShadeSprite::create(Sprite* source, Sprite* mask, shde_action_type type) {
    auto* level = new ShadeSprite();
    level->init();
    level->autorelease();
    level->actionType = type;
    // With a null sprite nothing is held and the object is still returned; resumAction then finds
    // no srcSprite and does nothing.
    level->initSprite(source, mask);
    return level;
}

ShadeSprite::~ShadeSprite() {
    safeRelease(srcSprite);
    safeRelease(maskSprite);
}

void ShadeSprite::hold(Sprite* source, Sprite* mask, bool inverted) {
    // Retained before the old pair is released, so being handed the sprites already held does not
    // destroy them.
    source->retain();
    mask->retain();
    safeRelease(srcSprite);
    safeRelease(maskSprite);
    srcSprite = source;
    maskSprite = mask;
    setContentSize(mask->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    clipper = ClippingNode::create();
    clipper->setAlphaThreshold(kMaskAlphaThreshold);
    clipper->setInverted(inverted);
    clipper->setStencil(mask);
    addChild(clipper);
    clipper->addChild(source);
}

bool ShadeSprite::initSprite(const std::string& sourcePath, const std::string& maskPath, const Vec2& sourcePosition,
                             const Vec2& maskPosition, shde_action_type type) {
    Sprite* source = Sprite::create(sourcePath);
    Sprite* mask = source ? Sprite::create(maskPath) : nullptr;
    if (!source || !mask) return false;
    actionType = type;
    mask->setAnchorPoint(Vec2(0, 0));
    mask->setPosition(maskPosition);
    // The anchor puts the start position at the picture's top for up and at its bottom for down.
    // Placed at 0, a 300-high picture spans -300 to 0 and rises to 0 to 300, or spans 0 to 300 and
    // sinks to -300 to 0.
    if (type == kShadeActionUp) {
        source->setAnchorPoint(Vec2(0, 1));
    } else if (type == kShadeActionDown) {
        source->setAnchorPoint(Vec2(0, 0));
    }
    source->setPosition(sourcePosition);
    hold(source, mask, false);
    distance = source->getContentSize().height;
    startY = source->getPositionY();
    return true;
}

void ShadeSprite::initSprite(Sprite* source, Sprite* mask) {
    if (!source || !mask) {
        log("ShadeSprite: no source or mask");
        return;
    }
    hold(source, mask, false);
    distance = source->getContentSize().height;
    startY = source->getPositionY();
}

void ShadeSprite::startLevelMove(Node* moving, float signedDistance) {
    moving->stopActionByTag(actionTag);
    running = true;
    float travelled = std::fabs(startY - moving->getPositionY());
    // The end point is fixed, so a pause changes neither target nor speed: with startY 0, distance
    // 200 and speed 50, a picture halted at 50 has 150 left, takes 3 seconds and moves by 0 + 200
    // - 50 = 150.
    float remaining = std::fabs(travelled - std::fabs(distance));
    float duration = remaining > 0 ? remaining / speed : 0;
    Action* move = Sequence::create(MoveBy::create(duration, Vec2(0, startY + signedDistance - moving->getPositionY())),
                                    CallFunc::create([this] { endAction(); }));
    move->setTag(actionTag);
    moving->runAction(move);
}

void ShadeSprite::resumAction() {
    if (running || ended || !srcSprite) return;
    startLevelMove(srcSprite, actionType == kShadeActionDown ? -distance : distance);
}

void ShadeSprite::pasuAction() {
    // Stopping the tagged sequence drops its closing callback as well, so a pause does not report
    // an end.
    if (srcSprite) srcSprite->stopActionByTag(actionTag);
    running = false;
}

void ShadeSprite::endAction() {
    ended = true;
    if (levelEndCallback) levelEndCallback(this);
}

void ShadeSprite::resetScrSprite() {
    log("=====================>resetScrSprite");
    log("================>%d", actionTag);
    // The move is stopped before the position is restored, or it would carry the picture off
    // again.
    if (srcSprite) srcSprite->stopActionByTag(actionTag);
    log("===================>rcSprite->set");
    if (srcSprite) srcSprite->setPositionY(startY);
    ended = false;
    running = false;
    log("=====================>resetScrSprite  end");
}

void ShadeSprite::setNewSrc(Sprite* sprite) {
    if (!sprite || sprite == srcSprite || !clipper) return;
    sprite->retain();
    safeRelease(srcSprite);
    srcSprite = sprite;
    clipper->addChild(sprite);
}

void ShadeSprite::drink(float) {}

ShadeMaskSprite* ShadeMaskSprite::create(const std::string& sourcePath, const std::string& maskPath) {
    auto* level = new ShadeMaskSprite();
    if (level->init() && level->initSprite(sourcePath, maskPath)) {
        level->autorelease();
        return level;
    }
    delete level;
    return nullptr;
}

bool ShadeMaskSprite::initSprite(const std::string& sourcePath, const std::string& maskPath) {
    Sprite* source = Sprite::create(sourcePath);
    Sprite* mask = source ? Sprite::create(maskPath) : nullptr;
    if (!source || !mask) return false;
    source->setAnchorPoint(Vec2(0, 0));
    mask->setAnchorPoint(Vec2(0, 0));
    hold(source, mask, true);
    distance = source->getContentSize().height;
    startY = mask->getPositionY();
    return true;
}

void ShadeMaskSprite::resumAction() {
    if (running || ended || !maskSprite) return;
    // hold made this mask inverted, so the picture shows where the mask is not: with an opaque
    // mask as large as a 200-high picture, a rise of 50 uncovers the bottom 50.
    startLevelMove(maskSprite, distance);
}

void ShadeMaskSprite::pasuAction() {
    if (maskSprite) maskSprite->stopActionByTag(actionTag);
    running = false;
}
