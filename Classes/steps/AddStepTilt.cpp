// The ingredients that are poured by tilting the device: milk, peppermint, vanilla extract and
// chocolate sauce. Each container slides in beside the jar; dropped on the jar it flies to its
// pour point and opens, the tilt turns it, and past the pouring angle it empties into the jar,
// slides away and the next ingredient comes.

#include "steps/AddStepLayer.h"

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "frame/ActionHelper.h"
#include "frame/NodeHelper.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "widgets/AccelSprite.h"
#include "widgets/ShadeSprite.h"

using namespace engine;
using namespace namespaceVb;

struct AddStepLayer::TiltContainer {
    const char* picture;
    Vec2 rest;
    // The milk carton's drop rectangle reaches this much further down and up than the jar's.
    float rectMargin;
    Vec2 pourAt;
    // Null: the container keeps its picture.
    const char* opened;
};

struct AddStepLayer::TiltDrop {
    const char* picture;
    // In the bottle's own coordinates: its mouth.
    Vec2 start;
    Vec2 splashAt;
    const char* splash;
};

namespace {

constexpr int kContainerZOrder = 5;
constexpr int kMilkZOrder = 5;
constexpr int kPouredZOrder = 9;
// Tilted further than this (strictly), a container pours.
constexpr float kPourAngle = -44;
constexpr float kToPourSeconds = 0.2f;
constexpr float kMilkAngle = -80;
constexpr float kBottleAngle = -120;
constexpr const char* kMilkParticle = "particle/milkParticle.plist";
constexpr const char* kMilkSound = "sound/add water.mp3";
constexpr const char* kDropSound = "sound/add_milk_oil.mp3";
constexpr const char* kChocolateSauce = "image_ld/chocolate_sauce1.png";
const Vec2 kMilkSpout{24, 317};
const Vec2 kSauceAt{180, 411};

SoundPlayer* sound() { return SingleTon<SoundPlayer>::getInstance(); }

// Shows the picture file on the sprite, read outside the texture cache; nothing when it cannot
// be read.
void showPicture(Sprite* sprite, const char* path) {
    if (Sprite* picture = NodeHelper::spriteCreateWithNoCache(path)) sprite->setTexture(picture->getTexture());
}

}  // namespace

void AddStepLayer::showTiltContainer(const TiltContainer& container, const std::function<void()>& arrived,
                                     const std::function<void(AccelSprite*)>& pour) {
    showText("make_txt1");
    AccelSprite* sprite = AccelSprite::createWithNoCache(container.picture);
    if (!sprite) {
        // Nothing to pour: the drink goes on without it.
        log("AddStepLayer: no container %s", container.picture);
        showNextAdd();
        return;
    }
    sprite->setMoveType(kMoveTypeBack);
    Rect dropRect = jarRect;
    dropRect.origin.y -= container.rectMargin;
    dropRect.size.height += 2 * container.rectMargin;
    sprite->setRect(dropRect);
    addChild(sprite, kContainerZOrder);
    ActionHelper::show(sprite, VbVisibleRect::getRealPoint(container.rest), ActionHelper::kShowRight, arrived);

    const Vec2 pourAt = VbVisibleRect::getRealPoint(container.pourAt);
    const char* opened = container.opened;
    sprite->endedCallback = [pourAt, opened](EventSprite* touched, int, Touch*) {
        auto* held = static_cast<AccelSprite*>(touched);
        held->setEnable(false);
        held->setAccelEnable(true);
        held->runAction(MoveTo::create(kToPourSeconds, pourAt));
        if (opened) showPicture(held, opened);
    };
    sprite->tiltCallback = [pour](AccelSprite* tilted, Acceleration*) {
        if (!(tilted->getRotation() < kPourAngle)) return;
        tilted->setAccelEnable(false);
        pour(tilted);
    };
}

void AddStepLayer::showMilk() {
    static const TiltContainer carton{"image_ld/milk0.png", {507.5f, 447}, 25, {407.5f, 673}, "image_ld/milk1.png"};
    showTiltContainer(carton, [this] { createMixLayer(); }, [this](AccelSprite* sprite) { pourMilk(sprite); });
}

void AddStepLayer::showPerpermin() {
    static const TiltContainer bottle{"image_ld/perppermint0.png", {520.5f, 344.5f}, 0, {307.5f, 673},
                                      "image_ld/perppermint1.png"};
    static const TiltDrop drop{"image_ld/perppermint2.png", {38, 200}, {190, 426}, "image_ld/perppermint3.png"};
    showTiltContainer(bottle, nullptr, [this](AccelSprite* sprite) { pourDrop(sprite, drop); });
}

void AddStepLayer::showVanlilla() {
    static const TiltContainer bottle{"image_ld/vanilla_extract0.png", {520.5f, 344.5f}, 0, {307.5f, 673},
                                      "image_ld/vanilla_extract1.png"};
    static const TiltDrop drop{"image_ld/vanilla_extract2.png", {49, 252}, {180, 411}, "image_ld/vanilla_extract3.png"};
    showTiltContainer(bottle, nullptr, [this](AccelSprite* sprite) { pourDrop(sprite, drop); });
}

void AddStepLayer::showChocolateSauce() {
    static const TiltContainer bottle{"image_ld/chocolate_sauce0.png", {521.5f, 420.5f}, 0, {307.5f, 673}, nullptr};
    showTiltContainer(bottle, nullptr, [this](AccelSprite* sprite) { pourChocolateSauce(sprite); });
}

void AddStepLayer::pourMilk(AccelSprite* carton) {
    carton->setRotation(kMilkAngle);
    reorderChild(carton, kContainerZOrder);
    if (milkParticle) return;
    milkParticle = ParticleSystem::create(kMilkParticle);
    if (milkParticle) {
        addChild(milkParticle, kMilkZOrder);
        milkParticle->setPosition(convertToNodeSpace(carton->convertToWorldSpace(kMilkSpout)));
    }
    loopSoundId = playLoop(kMilkSound);
    if (!jarLiquid) {
        // No drink level to wait for: the milk is in at once.
        milkPoured(carton);
        return;
    }
    // A level that has risen already (a second carton) reports nothing more: the step stays.
    jarLiquid->levelEndCallback = [this, carton](ShadeSprite*) { milkPoured(carton); };
    jarLiquid->resumAction();
}

void AddStepLayer::milkPoured(AccelSprite* carton) {
    if (milkParticle) {
        milkParticle->removeFromParent();
        milkParticle = nullptr;
    }
    addEnd(nullptr);
    stopLoop(loopSoundId);
    ActionHelper::hide(carton, ActionHelper::kShowRight);
    showNextAdd();
}

void AddStepLayer::pourDrop(AccelSprite* bottle, const TiltDrop& drop) {
    bottle->runAction(Sequence::create(
        RotateTo::create(kToPourSeconds, kBottleAngle), CallFunc::create([this, bottle, drop] {
            const auto done = [this, bottle] {
                addEnd(nullptr);
                ActionHelper::hide(bottle, ActionHelper::kShowRight);
                showNextAdd();
            };
            Sprite* falling = NodeHelper::spriteCreateWithNoCache(drop.picture);
            if (!falling) {
                log("AddStepLayer: no drop %s", drop.picture);
                done();
                return;
            }
            addChild(falling, kPouredZOrder);
            falling->setScale(0.3f);
            falling->setAnchorPoint(Vec2(0.5f, 1));
            falling->setPosition(convertToNodeSpace(bottle->convertToWorldSpace(drop.start)));
            const Vec2 splashAt = VbVisibleRect::getRealPoint(drop.splashAt);
            const char* splash = drop.splash;
            falling->runAction(Sequence::create(
                ScaleTo::create(0.5f, 1), EaseExponentialIn::create(MoveBy::create(1.0f, Vec2(0, -150))),
                CallFunc::create([falling, splashAt, splash, done] {
                    sound()->playEffect(kDropSound);
                    // The splash is left on the screen, faded out.
                    falling->setPosition(splashAt);
                    falling->setAnchorPoint(Vec2(0.5f, 0.5f));
                    falling->setScale(0.3f);
                    showPicture(falling, splash);
                    falling->runAction(Sequence::create(ScaleTo::create(0.3f, 1.2f, 1.0f), FadeTo::create(0.2f, 0)));
                    done();
                })));
        })));
}

void AddStepLayer::pourChocolateSauce(AccelSprite* bottle) {
    bottle->runAction(Sequence::create(
        RotateTo::create(kToPourSeconds, kBottleAngle), CallFunc::create([this, bottle] {
            const auto done = [this, bottle] {
                addEnd(nullptr);
                showNextAdd();
                ActionHelper::hide(bottle, ActionHelper::kShowRight);
            };
            Sprite* sauce = NodeHelper::spriteCreateWithNoCache(kChocolateSauce);
            if (!sauce) {
                log("AddStepLayer: no sauce %s", kChocolateSauce);
                done();
                return;
            }
            addChild(sauce, kPouredZOrder);
            sauce->setOpacity(0);
            sauce->setPosition(VbVisibleRect::getRealPoint(kSauceAt));
            const auto landed = [this, sauce, done] {
                sound()->playEffect(kDropSound);
                // From now on the sauce travels with the jar.
                putIntoJar(sauce, kPouredZOrder);
                done();
            };
            sauce->runAction(Sequence::create(FadeTo::create(0.8f, 255), CallFunc::create(landed)));
        })));
}
