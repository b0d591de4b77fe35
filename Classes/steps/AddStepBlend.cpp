// Blending and pouring into the small cup, the last step of the ingredients screen. The blender
// base comes in under the jar and the lid drops on; while the player holds the on switch the
// jar's content turns into the drink, with scrolling pictures behind the glass and the blender
// sound; after 3.3 s of holding the blended drink fades in, the small cup slides in, and the jar
// dragged over the cup and tilted pours the drink into it.

#include "steps/AddStepLayer.h"

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "action/ActionManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/Acceleration.h"
#include "frame/ActionHelper.h"
#include "frame/NodeHelper.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "steps/Flavor.h"
#include "widgets/AccelSprite.h"
#include "widgets/ScaleButton.h"
#include "widgets/ShadeSprite.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kBlendTimer = "blendAction";
constexpr float kTickSeconds = 0.3f;
// Ticks of holding at which the blending changes.
constexpr int kCrushTick = 2;
constexpr int kIceTick = 8;
constexpr int kDoneTick = 11;

constexpr int kBlenderZOrder = 3;
constexpr int kCupZOrder = 4;
constexpr int kLidZOrder = 5;
constexpr int kPouringJarZOrder = 9;
constexpr int kStreamZOrder = 9;
constexpr int kJarLevelZOrder = 9;
constexpr int kGlassZOrder = 10;
constexpr int kCupFrontZOrder = 10;
constexpr int kCupFrontInCupZOrder = 2;
constexpr int kCupLevelZOrder = 1;
constexpr int kFingerZOrder = 100;

const Vec2 kBlenderAt{321, 259};
const Vec2 kSwitchAt{321.5f, 248};
const Vec2 kJarOnBlender{355.5f, 573.5f};
constexpr float kJarToBlenderSeconds = 0.5f;
const Vec2 kLidStart{800, 1100};
const Vec2 kLidOnJar{317.5f, 739};
constexpr float kLidDropSeconds = 0.4f;

// The jar's drink level when no milk made one, in the jar content's own points.
const Vec2 kFixedLevelAt{173.5f, 188.5f};
const Vec2 kFixedLevelSource{0, -147};

// The two copies of a scrolling picture stand this far apart.
constexpr float kScrollWidth = 340;
constexpr float kScrollHalfSeconds = 0.6f;
const Vec2 kScrollAnchor{0, 0.1f};
constexpr float kBlendFadeSeconds = 1.0f;

const Vec2 kCupAt{200, 382.75f};
const Vec2 kCupLevelSource{0, 126};
constexpr float kCupLevelSpeed = 87;
constexpr float kCupLevelRise = 349;
const Vec2 kMakeRoom{150, 0};
constexpr float kMakeRoomSeconds = 0.3f;
// The jar counts as over the cup from this far above the cup's bottom to this far above its top.
constexpr float kCupRectBelowBottom = 55;
constexpr float kCupRectAboveTop = 130;
constexpr float kFingerSeconds = 0.8f;

const Vec2 kJarOverCup{450, 800};
// Tilted further than this (strictly), the jar pours.
constexpr float kPourAngle = -44;
constexpr float kPouringAngle = -100;
constexpr float kToPourSeconds = 0.2f;
// The jar's spout, in its own points.
const Vec2 kJarSpout{45, 130};
const Vec2 kEmptyingAnchor{0.5f, 0.5f};
constexpr float kEmptyingRotation = 38;
const Vec2 kEmptyingStart{80, 35};
const Vec2 kEmptyingMove{-80, -190};
constexpr float kEmptyingSeconds = 4.0f;

constexpr const char* kArrow = "image_ld/cut_arrow.png";
constexpr const char* kFinger = "UI/public/finger.png";
constexpr const char* kCupBack = "image_ld/cup0.png";
constexpr const char* kCupFront = "image_ld/cup1.png";
constexpr const char* kCupMask = "image_ld/cup_mask.png";
constexpr const char* kJarDrink = "image_ld/blender/blender_milk.png";
constexpr const char* kJarMask = "image_ld/blender/blender_mask.png";
constexpr const char* kStream = "particle/milkParticle2.plist";
constexpr const char* kBlendSound = "sound/blending.mp3";
constexpr const char* kPourSound = "sound/add water.mp3";
constexpr const char* kDoneSound = "sound/success_stars.mp3";

// The pictures of one blender; the kind chosen in the tool chooser picks them.
struct BlenderPictures {
    const char* base;
    const char* onSwitch;
    const char* lid;
};
constexpr BlenderPictures kNormalBlender{"image_ld/normal_blender.png", "image_ld/normal_on.png",
                                         "image_ld/normal_lid.png"};
constexpr BlenderPictures kSpecialBlender{"image_ld/special_blender.png", "image_ld/special_on.png",
                                          "image_ld/special_lid.png"};
const BlenderPictures& picturesOf(int kind) { return kind == 0 ? kNormalBlender : kSpecialBlender; }

SoundPlayer* sound() { return SingleTon<SoundPlayer>::getInstance(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }

// Moves the node under a new parent, keeping it alive on the way; its own actions stop.
void moveTo(Node* node, Node* parent, const Vec2& position, int zOrder) {
    node->retain();
    node->removeFromParent();
    node->setPosition(position);
    parent->addChild(node, zOrder);
    node->release();
}

Vec2 middleOf(const Node* node) {
    const Size size = node->getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

}  // namespace

void AddStepLayer::showBlend2() {
    if (!jar) {
        log("AddStepLayer: no jar to blend");
        return;
    }
    // From now on the blender cannot be changed.
    if (toolButton) toolButton->setVisible(false);
    blendTicks = 0;
    isBlending = false;
    if (jarGlass) moveTo(jarGlass, jar, middleOf(jar), kGlassZOrder);

    const BlenderPictures& pictures = picturesOf(blenderKind);
    blender = Sprite::create(pictures.base);
    onButton = ScaleButton::create(pictures.onSwitch);
    if (!blender || !onButton) {
        log("AddStepLayer: no blender %s", pictures.base);
        blender = nullptr;
        onButton = nullptr;
        return;
    }
    blender->setPosition(VbVisibleRect::getRealPoint(kBlenderAt));
    blender->setVisible(false);
    addChild(blender, kBlenderZOrder);

    onButton->setEnable(false);
    onButton->beganCallback = [this](EventSprite* sprite, int tag, Touch* touch) {
        return touchBtn(sprite, tag, touch);
    };
    onButton->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { touchCacleBtn(sprite, tag, touch); };
    onButton->endedOutsideCallback = onButton->endedCallback;
    onButton->setPosition(
        blender->convertToNodeSpace(convertToWorldSpace(VbVisibleRect::getRealPoint(kSwitchAt))));
    blender->addChild(onButton);

    ActionHelper::show(blender, blender->getPosition(), ActionHelper::kShowRight, [this] { dropLid(); });
    blender->setVisible(true);

    // A jar still sliding in (blending was the first step) stops there and goes onto the base.
    if (jar->getNumberOfRunningActions() > 0) {
        jar->stopAllActions();
        jar->reAddListner();
    }
    jar->runAction(MoveTo::create(kJarToBlenderSeconds, VbVisibleRect::getRealPoint(kJarOnBlender)));

    arrow = Sprite::create(kArrow);
    if (arrow) {
        arrow->setAnchorPoint(Vec2(0.5f, 0));
        arrow->setPosition(Vec2(onButton->getContentSize().width / 2, onButton->getContentSize().height));
        onButton->addChild(arrow);
        arrow->setVisible(false);
    }
}

void AddStepLayer::dropLid() {
    lid = Sprite::create(picturesOf(blenderKind).lid);
    const auto ready = [this] {
        showText("make_txt2");
        onButton->setEnable(true);
        if (arrow) {
            arrow->setVisible(true);
            arrow->runAction(ActionHelper::createUpDownPrompt());
        }
    };
    if (!lid) {
        log("AddStepLayer: no lid");
        ready();
        return;
    }
    // Starts beyond the top right corner of the screen, whatever its shape.
    lid->setPosition(VbVisibleRect::getRealPoint(kLidStart, true, false, false, true));
    addChild(lid, kLidZOrder);
    lid->runAction(Sequence::create(MoveTo::create(kLidDropSeconds, VbVisibleRect::getRealPoint(kLidOnJar)),
                                    CallFunc::create(ready)));
}

bool AddStepLayer::touchBtn(EventSprite*, int, Touch*) {
    if (isBlending) return true;
    isBlending = true;
    schedule([this](float dt) { blendAction(dt); }, kTickSeconds, kBlendTimer);
    pauseBlendPictures(false);
    if (arrow) arrow->setVisible(false);
    loopSoundId = playLoop(kBlendSound);
    return true;
}

void AddStepLayer::touchCacleBtn(EventSprite*, int, Touch*) {
    // The ticks are kept: the stages count the holding time over all presses.
    unschedule(kBlendTimer);
    isBlending = false;
    pauseBlendPictures(true);
    if (arrow) arrow->setVisible(true);
    stopLoop(loopSoundId);
}

void AddStepLayer::pauseBlendPictures(bool paused) {
    for (Sprite* picture : {blendIceA, blendIceB, crushA, crushB}) {
        if (!picture) continue;
        if (paused)
            actions()->pauseTarget(picture);
        else
            actions()->resumeTarget(picture);
    }
}

void AddStepLayer::blendAction(float) {
    ++blendTicks;
    if (blendTicks == kCrushTick) {
        if (!jarLiquid && jarContent) {
            // No milk was poured: the drink stands at a fixed height.
            jarLiquid = ShadeSprite::create(kJarDrink, kJarMask, kFixedLevelSource, Vec2(0, 0), kShadeActionDown);
            if (jarLiquid) {
                jarLiquid->setPosition(kFixedLevelAt);
                jarContent->addChild(jarLiquid, kJarLevelZOrder);
            }
        }
        if (!jarLiquid || !jarContent) {
            log("AddStepLayer: no drink level to blend");
            return;
        }
        // The scoops, the sauce and the pieces are blended away: only the drink is left.
        jarLiquid->retain();
        jarContent->removeAllChildren();
        jarContent->addChild(jarLiquid, kJarLevelZOrder);
        jarLiquid->release();

        Sprite* drink = jarLiquid->getSrcSprite();
        const std::string crash = Flavor::getInstance()->getBlendCrashed();
        if (!crash.empty()) {
            crushA = Sprite::create(crash);
            crushB = crushA ? Sprite::create(crash) : nullptr;
            if (crushB) {
                drink->addChild(crushA);
                drink->addChild(crushB);
                startScroll(crushA, crushB);
            } else {
                crushA = nullptr;
            }
        }
        const std::vector<std::string> ice = Flavor::getInstance()->getBlendIce();
        if (!ice.empty() && !ice[0].empty()) {
            blendIceA = Sprite::create(ice[0]);
            blendIceB = blendIceA ? Sprite::create(ice[0]) : nullptr;
            if (blendIceB) {
                drink->addChild(blendIceB);
                drink->addChild(blendIceA);
                startScroll(blendIceA, blendIceB);
            } else {
                blendIceA = nullptr;
            }
        }
    } else if (blendTicks == kIceTick) {
        const std::vector<std::string> ice = Flavor::getInstance()->getBlendIce();
        if (ice.size() > 1 && !ice[1].empty()) {
            for (Sprite* picture : {blendIceA, blendIceB})
                if (picture) picture->setTexture(ice[1]);
        }
    } else if (blendTicks == kDoneTick) {
        finishBlending();
    }
}

void AddStepLayer::startScroll(Sprite* runner, Sprite* partner) {
    // Each copy runs its own half of the cycle; started in the same frame and always paused
    // together, they stay exactly one width apart, so no gap opens between them.
    const Vec2 home(0, 0);
    const Vec2 right(kScrollWidth, 0);
    const Vec2 left(-kScrollWidth, 0);
    const auto cycle = [](Sprite* sprite, Vec2 from, Vec2 to, Vec2 thenFrom, Vec2 thenTo) {
        sprite->setAnchorPoint(kScrollAnchor);
        sprite->stopAllActions();
        sprite->setPosition(from);
        sprite->runAction(RepeatForever::create(
            Sequence::create(Place::create(from), MoveTo::create(kScrollHalfSeconds, to), Place::create(thenFrom),
                             MoveTo::create(kScrollHalfSeconds, thenTo))));
    };
    cycle(runner, home, left, right, home);
    cycle(partner, right, home, home, left);
}

void AddStepLayer::finishBlending() {
    // The release no longer reaches the switch; the blender sound goes on until the cup comes.
    onButton->setEnable(false);
    onButton->setScale(1.0f);
    if (arrow) {
        arrow->removeFromParent();
        arrow = nullptr;
    }

    Sprite* old = jarLiquid ? jarLiquid->getSrcSprite() : nullptr;
    Sprite* blended = NodeHelper::spriteCreateWithNoCache(Flavor::getInstance()->getBlendEnd());
    if (!old || !blended) {
        log("AddStepLayer: no blended drink");
        runAction(Sequence::create(DelayTime::create(kBlendFadeSeconds), CallFunc::create([this] { showSmallCup(); })));
        return;
    }
    // The scrolling pictures fade with the drink they stand on, and go with it.
    for (Sprite* picture : {blendIceA, blendIceB, crushA, crushB})
        if (picture) picture->runAction(FadeTo::create(kBlendFadeSeconds, 0));
    old->runAction(Sequence::create(FadeTo::create(kBlendFadeSeconds, 0), CallFunc::create([this, old] {
                                        old->removeFromParent();
                                        blendIceA = blendIceB = crushA = crushB = nullptr;
                                    })));

    blended->setAnchorPoint(old->getAnchorPoint());
    blended->setPosition(old->getPosition());
    jarLiquid->setNewSrc(blended);
    blended->setOpacity(0);
    blended->runAction(Sequence::create(FadeTo::create(kBlendFadeSeconds, 255),
                                        CallFunc::create([this] { showSmallCup(); })));
}

void AddStepLayer::showSmallCup() {
    stopLoop(loopSoundId);
    showText("make_txt3");

    Sprite* cup = NodeHelper::spriteCreateWithNoCache(kCupBack);
    Sprite* cupFront = NodeHelper::spriteCreateWithNoCache(kCupFront);
    if (!cup || !cupFront) {
        log("AddStepLayer: no small cup");
        return;
    }
    cupFront->setPosition(middleOf(cupFront));
    cup->addChild(cupFront, kCupFrontInCupZOrder);
    addChild(cup, kCupZOrder);
    ActionHelper::show(cup, VbVisibleRect::getRealPoint(kCupAt), ActionHelper::kShowLeft,
                       [this, cup, cupFront] { cupReady(cup, cupFront); });

    // The blender makes room for the cup.
    for (Node* node : {static_cast<Node*>(lid), static_cast<Node*>(blender), static_cast<Node*>(jar)})
        if (node) node->runAction(MoveBy::create(kMakeRoomSeconds, kMakeRoom));

    cupLiquid = ShadeSprite::create(Flavor::getInstance()->getInsmallCup(), kCupMask, kCupLevelSource, Vec2(0, 0),
                                    kShadeActionUp);
    if (!cupLiquid) {
        log("AddStepLayer: no drink for the small cup");
        return;
    }
    cupLiquid->setSpeed(kCupLevelSpeed);
    cupLiquid->setDistance(kCupLevelRise);
    cupLiquid->setPosition(middleOf(cup));
    cupLiquid->levelEndCallback = [this](ShadeSprite*) { cupFilled(); };
    cup->addChild(cupLiquid, kCupLevelZOrder);
}

void AddStepLayer::cupReady(Sprite* cup, Sprite* cupFront) {
    if (lid) ActionHelper::hide(lid, ActionHelper::kShowRight, [this] { lid = nullptr; });

    Rect overCup = cup->getBoundingBox();
    overCup.origin.y += kCupRectBelowBottom;
    overCup.size.height += kCupRectAboveTop - kCupRectBelowBottom;
    overCup.origin = convertToWorldSpace(overCup.origin);
    jar->setRect(overCup);
    jar->savePosition();
    jar->setEnable(true);

    fingerHint = Sprite::create(kFinger);
    if (fingerHint) {
        fingerHint->setPosition(jar->getPosition());
        addChild(fingerHint, kFingerZOrder);
        ActionHelper::runMoveHideAction(fingerHint, jar->getPosition(), cup->getPosition(), kFingerSeconds);
    }

    // The jar and the stream pass between the cup's back and its front.
    moveTo(cupFront, this, convertToNodeSpace(cup->convertToWorldSpace(cupFront->getPosition())), kCupFrontZOrder);
}

void AddStepLayer::moveEndCup(EventSprite*, int, Touch*) {
    reorderChild(jar, kPouringJarZOrder);
    jar->setEnable(false);
    jar->setPosition(VbVisibleRect::getRealPoint(kJarOverCup));
    jar->tiltCallback = [this](AccelSprite* tilted, Acceleration*) {
        if (!(tilted->getRotation() < kPourAngle)) return;
        tilted->setAccelEnable(false);
        tilted->runAction(Sequence::create(RotateTo::create(kToPourSeconds, kPouringAngle),
                                           CallFunc::create([this] { pourIntoCup(); })));
    };
    jar->setAccelEnable(true);
    if (fingerHint) {
        fingerHint->removeFromParent();
        fingerHint = nullptr;
    }
}

void AddStepLayer::pourIntoCup() {
    pourParticle = ParticleSystem::create(kStream);
    if (pourParticle) {
        if (Texture2D* drop = TextureCache::getInstance()->addImage(Flavor::getInstance()->getParticlePath()))
            pourParticle->setTexture(drop);
        pourParticle->setPosition(convertToNodeSpace(jar->convertToWorldSpace(kJarSpout)));
        addChild(pourParticle, kStreamZOrder);
    }
    loopSoundId = playLoop(kPourSound);
    if (cupLiquid) cupLiquid->resumAction();

    // The jar empties while the cup fills.
    if (Sprite* drink = jarLiquid ? jarLiquid->getSrcSprite() : nullptr) {
        drink->setAnchorPoint(kEmptyingAnchor);
        drink->setRotation(kEmptyingRotation);
        drink->setPosition(kEmptyingStart);
        drink->runAction(MoveBy::create(kEmptyingSeconds, kEmptyingMove));
    }
    if (jarGlass) {
        jarGlass->setRotation(jar->getRotation());
        moveTo(jarGlass, this, jar->getPosition(), kGlassZOrder);
    }
}

void AddStepLayer::cupFilled() {
    if (jarGlass) {
        jarGlass->setRotation(0);
        moveTo(jarGlass, jar, middleOf(jar), kGlassZOrder);
    }
    if (pourParticle) {
        pourParticle->removeFromParent();
        pourParticle = nullptr;
    }
    // Everything inside the jar leaves with it.
    ActionHelper::hide(jar, ActionHelper::kShowRight, [this] {
        jar = nullptr;
        jarGlass = nullptr;
        jarContent = nullptr;
        jarLiquid = nullptr;
    });
    endAllStep();
    stopLoop(loopSoundId);
    sound()->playEffect(kDoneSound);
}
