/*
 * Runs the step swap. A queued step waits in nextStep with one reference; a press of Next, or
 * doFirstStep calling the same handler, ends the old step, adds the queued one and moves it to
 * currentStep. Each swap turns the global event dispatcher off, and it comes back through an
 * action, cleanup or the destructor, whichever is first. The eating step is a detour that detaches
 * the current step but keeps its reference, so backToDecorationLayer can add it again.
 */
#include "frame/OporationLayer.h"

#include "action/ActionInstant.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/BaseStepLayer.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"
#include "widgets/Button.h"

using namespace engine;

namespace {
constexpr int kNextBtnTag = 9999;
constexpr int kNextBtnZ = 600;
constexpr int kBackgroundZ = -1;

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

OporationLayer* OporationLayer::create() { return createInstance<OporationLayer>(); }

OporationLayer::~OporationLayer() {
    log("oporate delete");
    // eatingStep is left out of this list because no reference was taken for it; releasing it here
    // would drop one that belongs to the child list.
    for (Ref* held : {static_cast<Ref*>(background), static_cast<Ref*>(currentStep), static_cast<Ref*>(nextStep),
                      static_cast<Ref*>(nextBtn)})
        if (held) held->release();
    giveInputBack();
}

void OporationLayer::cleanup() {
    Layer::cleanup();
    giveInputBack();
}

// The flag makes repeated calls harmless: the dispatcher is enabled only by a host that disabled
// it and has not yet given it back.
void OporationLayer::giveInputBack() {
    if (!inputHeld) return;
    inputHeld = false;
    dispatcher()->setEnabled(true);
}

void OporationLayer::setNextBtn(const char* picture, const Vec2& point) {
    if (nextBtn) return;
    Button* button = picture ? Button::create(picture) : nullptr;
    if (!button) {
        log("OporationLayer: no Next button picture %s", picture ? picture : "(null)");
        return;
    }
    button->setTag(kNextBtnTag);
    button->setPosition(point);
    button->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { touchEnd(sprite, tag, touch); };
    button->setSwallowTouches(true);
    // This reference is separate from the one addChild takes, and the destructor releases it.
    button->retain();
    nextBtn = button;
    addChild(button, kNextBtnZ);
    showNextBtn(false);
}

void OporationLayer::showNextBtn(bool show) {
    if (!nextBtn) return;
    nextBtn->setEnable(show);
    nextBtn->setVisible(show);
}

void OporationLayer::setNextStep(BaseStepLayer* step) {
    // Since the same step is refused here, the release below can never hit the step that is about
    // to be retained.
    if (!step || step == nextStep || step == currentStep) return;
    if (nextStep) {
        nextStep->onDestroy();
        nextStep->release();
    }
    step->retain();
    nextStep = step;
    showNextBtn(true);
}

void OporationLayer::doFirstStep(BaseStepLayer* step) {
    setNextStep(step);
    // When setNextStep ignores its argument, a step queued earlier is still shown by this call.
    touchEnd(nullptr, kNextBtnTag, nullptr);
}

// None of the arguments is read, which is why doFirstStep may pass null for the sprite and the
// touch.
void OporationLayer::touchEnd(EventSprite*, int, Touch*) {
    if (!nextStep || nextStep == currentStep) return;
    BaseStepLayer* old = currentStep;
    if (old) {
        old->stepEnd();
        old->onDestroy();
        removeChild(old, true);
    }
    addChild(nextStep);
    showNextBtn(false);
    // The old step is released before the cache is purged, so that textures only it was using can
    // go too. The new step is already added by then, and the textures it holds stay.
    if (old) old->release();
    TextureCache::getInstance()->removeUnusedTextures();
    // The reference taken in setNextStep moves along with the pointer, so the count needs no
    // change.
    currentStep = nextStep;
    nextStep = nullptr;
    currentStep->onResume();
    // The press that made the swap must reach nothing in the step just shown.
    dispatcher()->setEnabled(false);
    inputHeld = true;
    runAction(CallFunc::create([this] { giveInputBack(); }));
}

void OporationLayer::endToEatLayer(BaseStepLayer* step) {
    if (!step) return;
    // The step leaves the stage but lives on through the reference held in currentStep.
    if (currentStep) removeChild(currentStep, true);
    addChild(step);
    eatingStep = step;
    step->onResume();
}

void OporationLayer::backToDecorationLayer() {
    if (eatingStep) {
        removeChild(eatingStep, true);
        eatingStep = nullptr;
    }
    // The parent check avoids adding the current step twice when it was never taken off, as when
    // no eating step was shown.
    if (currentStep && !currentStep->getParent()) addChild(currentStep);
    SingleTon<SoundPlayer>::getInstance()->playEffect("sound/previous page.mp3");
}

void OporationLayer::setBgPath(const char* path) {
    Texture2D* texture = path ? TextureCache::getInstance()->addImage(path) : nullptr;
    if (!texture) {
        log("OporationLayer: no background picture %s", path ? path : "(null)");
        return;
    }
    setBgTex(texture);
}

void OporationLayer::setBgTex(Texture2D* texture) {
    if (!texture) return;
    // A later background only changes the picture; the position and scale set for the first one
    // stay.
    if (background) {
        background->setTexture(texture);
        return;
    }
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return;
    sprite->retain();
    background = sprite;
    namespaceVb::VbVisibleRect::setPosition(sprite, namespaceVb::VbVisibleRect::getDesignSize().width / 2,
                                            namespaceVb::VbVisibleRect::getDesignSize().height / 2);
    sprite->setScale(namespaceVb::VbVisibleRect::getRealDesignScale());
    addChild(sprite, kBackgroundZ);
}
