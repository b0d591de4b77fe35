#include "frame/MyGameScene.h"

#include "base/Log.h"
#include "frame/GameControl.h"
#include "frame/HomeLayer.h"
#include "frame/KeyBackEvent.h"
#include "frame/MyDialog.h"

using namespace engine;

namespace {

// Yes to starting over: a new home screen queued in a plain BaseScene, then the fade to it,
// without the ads-waiting screen.
void startOverAtHome() {
    GameControl* control = GameControl::getInstance();
    control->setNextScene(BaseScene::create(HomeLayer::create()));
    if (BaseScene* running = control->getCurentScene()) running->showNextButton(false);
    control->change(false, true);
}

}  // namespace

MyGameScene* MyGameScene::create(BaseStepLayer* layer) {
    auto* scene = new MyGameScene();
    return finishCreate(scene, layer) ? scene : nullptr;
}

void MyGameScene::onEnterTransitionDidFinish() {
    // The screen layer inside registers its own back-key hook first; the scene, the root of
    // the tree, is asked after it and after every popup in front of it.
    BaseScene::onEnterTransitionDidFinish();
    KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
}

void MyGameScene::onExitTransitionDidStart() {
    KeyBackEvent::getInstance()->removeEvent(this);
    BaseScene::onExitTransitionDidStart();
}

void MyGameScene::showNextButton(bool show) { BaseScene::showNextButton(show); }
void MyGameScene::showPreButton(bool show) { BaseScene::showPreButton(show); }
void MyGameScene::nextClick(EventSprite* sprite, int tag, Touch* touch) { BaseScene::nextClick(sprite, tag, touch); }
void MyGameScene::preClick(EventSprite* sprite, int tag, Touch* touch) { BaseScene::preClick(sprite, tag, touch); }
void MyGameScene::initButton() {}

bool MyGameScene::onBack() {
    MyDialog* dialog = MyDialog::create("Do you want to start over with a new game?", "ui02_btn_yes.png",
                                        "ui02_btn_no.png");
    if (!dialog) return true;
    dialog->dialogCallback = [](MyDialog*, int, int button) {
        if (button == 0) startOverAtHome();
    };
    if (BaseScene* running = GameControl::getInstance()->getCurentScene()) running->addChild(dialog);
    return true;
}
