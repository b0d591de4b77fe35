/*
 * Wires the buttons of a screen's layout when the entrance ends and unwires them when the exit
 * starts. A release arrives in touchBtn, which picks the virtual click method by widget name. Next
 * and Back go straight to GameControl; Home runs through a dialog, then the ad cover, then
 * fadeToNewHome. layoutRoot must be set before the entrance ends, as a null root wires nothing.
 */
#include "frame/ByBaseStep.h"

#include <string>

#include "base/Log.h"
#include "frame/AdLoadingLayerBase.h"
#include "frame/AdsLoadingScene.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/HomeLayer.h"
#include "frame/MyDialog.h"
#include "frame/SoundPlayer.h"
#include "ui/Button.h"

using namespace engine;

namespace {

constexpr const char* kNextSound = "sound/new/next.mp3";

// The continuation of a confirmed Home: a new home screen queued in a plain BaseScene, then the
// fade to it.
void fadeToNewHome() {
    GameControl::getInstance()->setNextScene(BaseScene::create(HomeLayer::create()));
    GameControl::getInstance()->change(false, true);
}

}  // namespace

void ByBaseStep::touchEnd(ui::Widget*) {}

void ByBaseStep::preClick() {
    GameControl::getInstance()->gotoPreScene(true);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kNextSound);
}

void ByBaseStep::homeClick() {
    MyDialog* dialog =
        MyDialog::create("Are you sure you want to start over?", "ui02_btn_yes.png", "ui02_btn_no.png");
    if (!dialog) return;
    // The lambda captures nothing, so it does not depend on this screen still being alive. Button
    // 0 is yes; for any other the callback does nothing.
    dialog->dialogCallback = [](MyDialog*, int, int button) {
        if (button != 0) return;
        // The waiting screen is made by an action on a later frame, so the continuation set
        // right after the call is in place before it can finish.
        AdLoadingLayerBase::showLoading<AdsLoadingScene>(true, nullptr, 0);
        AdLoadingLayerBase::loadingDoneCallback = fadeToNewHome;
    };
    if (BaseScene* running = GameControl::getInstance()->getCurentScene()) running->addChild(dialog);
}

void ByBaseStep::nextClick() {
    SingleTon<SoundPlayer>::getInstance()->playEffect(kNextSound);
    GameControl::getInstance()->change(false, true);
}

void ByBaseStep::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    addLis(layoutRoot);
    buttonsLocked = false;
}

void ByBaseStep::onExitTransitionDidStart() {
    // Locked before the handlers are cleared, so touchBtn ignores a release from here on, even one
    // that still reaches it.
    buttonsLocked = true;
    removeLis(layoutRoot);
    BaseStepLayer::onExitTransitionDidStart();
}

void ByBaseStep::addLis(ui::Widget* widget) {
    if (!widget) return;
    if (auto* button = dynamic_cast<ui::Button*>(widget)) {
        button->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { touchBtn(sender, type); });
        button->setPressedActionEnabled(true);
    }
    // A child that is not a widget becomes null and ends that branch, so buttons below a plain
    // node are not reached.
    for (Node* child : widget->getChildren()) addLis(dynamic_cast<ui::Widget*>(child));
}

void ByBaseStep::removeLis(ui::Widget* widget) {
    if (!widget) return;
    // The empty handler goes to widgets of every type, not just buttons, so one that a screen
    // itself set on another layout widget is cleared too.
    widget->addTouchEventListener({});
    for (Node* child : widget->getChildren()) removeLis(dynamic_cast<ui::Widget*>(child));
}

void ByBaseStep::touchBtn(Ref* sender, ui::Widget::TouchEventType type) {
    if (buttonsLocked || type != ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "public_btn_next") {
        nextClick();
    } else if (name == "public_btn_home") {
        homeClick();
    } else if (name == "public_btn_back") {
        preClick();
    } else {
        touchEnd(widget);
    }
}
