/*
 * Builds a splash picture with an animated mascot over it, starts music, and moves on by a timer
 * that begins once the entrance is over. A missing picture or mascot is only logged, so the
 * hand-over still happens.
 */
#include "frame/LoadingLayer.h"

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/SoundPlayer.h"
#include "photo/AnimaLayer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

Vec2 visibleCentre() {
    Size visible = Director::getInstance()->getVisibleSize();
    return Vec2(visible.width / 2, visible.height / 2);
}

}  // namespace

LoadingLayer* LoadingLayer::create() { return createInstance<LoadingLayer>(); }

bool LoadingLayer::init() {
    if (!BaseStepLayer::init()) return false;

    if (Sprite* splash = Sprite::create("bgload2.png")) {
        splash->setPosition(visibleCentre());
        addChild(splash, 0);
    } else {
        log("LoadingLayer: no picture bgload2.png");
    }

    // The call is the spawn's instant part, so it comes at the first step: the music starts at
    // once, the delay only lengthens the spawn.
    runAction(Spawn::create(DelayTime::create(kMusicDelaySeconds), CallFunc::create([this] { playLoadingMusic(); })));

    // Comes before the create call, which looks the skeleton up by name among the registered data.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kMascotFile);
    if (Armature* mascot = Armature::create(kMascotArmature)) {
        mascot->setScale(kMascotScale);
        mascot->getAnimation()->playWithIndex(0);
        mascot->setPosition(visibleCentre());
        addChild(mascot, 1);
    } else {
        log("LoadingLayer: no mascot %s", kMascotArmature);
    }
    // Reached even when both pictures failed; only a failing base init stops the screen from being
    // made.
    return true;
}

void LoadingLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    // Started here rather than in init, so the time spent on the entrance transition does not
    // shorten the display.
    scheduleOnce([this](float) { showIntro(); }, kShowSeconds, "showIntro");
}

void LoadingLayer::playLoadingMusic() { SingleTon<SoundPlayer>::getInstance()->playBackGroundMusic("sound/loading.mp3"); }

void LoadingLayer::showIntro() {
    // The loading screen always hands over to the intro.
    AnimaLayer::isFirt = true;
    // The flag above is set before the intro layer is created, so it already holds during that
    // layer's construction. The scene is queued before change is called.
    GameControl::getInstance()->setNextScene(BaseScene::create(AnimaLayer::create()));
    GameControl::getInstance()->change(false, true);
    SingleTon<SoundPlayer>::getInstance()->stopBackGroundMusic();
}
