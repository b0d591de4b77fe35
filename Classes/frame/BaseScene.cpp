/*
 * Builds a scene around one layer and gives it optional Next and Back buttons whose clicks go to
 * GameControl. create runs init and then adds the layer; init calls initButton first, so an
 * override can fill in pictures and positions before the buttons are made. With an empty picture
 * name no button exists, and the show methods then do nothing.
 */
#include "frame/BaseScene.h"

#include "base/Log.h"
#include "frame/BaseStepLayer.h"
#include "frame/GameControl.h"
#include "widgets/Button.h"

using namespace engine;

namespace {
constexpr int kSceneButtonZ = 20;
}  // namespace

bool BaseScene::finishCreate(BaseScene* scene, BaseStepLayer* layer) {
    if (!scene->init()) {
        // Deleted directly, as the scene is not in the autorelease pool yet. The caller's pointer
        // is dead after false, so create must return null.
        delete scene;
        return false;
    }
    scene->autorelease();
    if (layer) scene->addChild(layer, 0);
    return true;
}

BaseScene* BaseScene::create(BaseStepLayer* layer) {
    auto* scene = new BaseScene();
    return finishCreate(scene, layer) ? scene : nullptr;
}

BaseScene::~BaseScene() { log("release scene"); }

bool BaseScene::init() {
    if (!Scene::init()) return false;
    initButton();
    if (!nextBtnImage.empty()) nextButton = makeButton(nextBtnImage, nextBtnPosition, true);
    // A new button starts hidden and disabled until showNextButton(true).
    showNextButton(false);
    if (!preBtnImage.empty()) preButton = makeButton(preBtnImage, preBtnPosition, false);
    showPreButton(false);
    return true;
}

EventSprite* BaseScene::makeButton(const std::string& image, const Vec2& position, bool next) {
    Button* button = Button::create(image.c_str());
    if (!button) return nullptr;
    button->setPosition(position);
    if (next) {
        // The callback goes through the virtual nextClick, so an override in a derived scene gets
        // the click.
        button->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { nextClick(sprite, tag, touch); };
    } else {
        button->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { preClick(sprite, tag, touch); };
    }
    button->setSwallowTouches(true);
    addChild(button, kSceneButtonZ);
    return button;
}

void BaseScene::nextClick(EventSprite*, int, Touch*) {
    if (nextButton) nextButton->setVisible(false);
    GameControl::getInstance()->change(false, true);
}

void BaseScene::preClick(EventSprite*, int, Touch*) {
    if (preButton) preButton->setVisible(false);
    GameControl::getInstance()->gotoPreScene(true);
}

void BaseScene::showNextButton(bool show) {
    if (!nextButton) return;
    nextButton->setVisible(show);
    nextButton->setEnable(show);
    nextButton->setSwallowTouches(true);
}

void BaseScene::showPreButton(bool show) {
    if (!preButton) return;
    preButton->setVisible(show);
    preButton->setEnable(show);
    preButton->setSwallowTouches(true);
}

void BaseScene::initButton() {}

void BaseScene::setNextBtnPosition(const Vec2& position) {
    // Kept even without a button: a position set in initButton is the one makeButton is given
    // later.
    nextBtnPosition = position;
    if (nextButton) nextButton->setPosition(position);
}

void BaseScene::setPreBtnPosition(const Vec2& position) {
    preBtnPosition = position;
    if (preButton) preButton->setPosition(position);
}
