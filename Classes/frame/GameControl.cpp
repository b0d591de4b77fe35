/*
 * Moves retained scenes between three slots, queued, current and kept, and hands the incoming one
 * to the engine. setNextScene fills the queue; change and gotoPreScene empty a slot into runScene,
 * so the reference travels with the pointer. The changing flag goes up before the handover and
 * comes down in the fade's callback or, without a fade, in an action of the new scene; until then
 * both switches return early.
 */
#include "frame/GameControl.h"

#include "action/ActionInstant.h"
#include "base/Log.h"
#include "director/Director.h"
#include "frame/BaseScene.h"
#include "frame/GameScene.h"
#include "frame/OporationLayer.h"
#include "frame/SceneChange.h"

using namespace engine;

namespace {
constexpr float kFadeSeconds = 0.5f;
}  // namespace

GameControl::GameControl() : curentScene(nullptr), preScene(nullptr), nextScene(nullptr), changing(false) {}

GameControl::~GameControl() {}

void GameControl::setNextScene(BaseScene* scene) {
    if (!scene || scene == curentScene || scene == nextScene) {
        log("pScene is null or curentScene or nextScene");
        return;
    }
    // Reached only when the scene is accepted, so a refused request leaves the running scene's
    // button as it was.
    if (curentScene) curentScene->showNextButton(true);
    scene->retain();
    if (nextScene) nextScene->release();
    nextScene = scene;
}

void GameControl::change(bool keepPrevious, bool withFade) {
    if (changing) {
        log("changing");
        return;
    }
    if (!nextScene || nextScene == curentScene) {
        log("nextScene is null or curentScene");
        return;
    }
    changing = true;
    if (keepPrevious) {
        // runScene releases the reference curentScene holds, so the kept scene needs one of its
        // own to survive the switch.
        if (curentScene) curentScene->retain();
        if (preScene) preScene->release();
        preScene = curentScene;
        nextScene->showPreButton(true);
    } else if (preScene) {
        preScene->release();
        preScene = nullptr;
    }
    BaseScene* incoming = nextScene;
    nextScene = nullptr;
    runScene(incoming, withFade);
}

void GameControl::gotoPreScene(bool withFade) {
    if (changing) {
        log("changing");
        return;
    }
    if (!preScene || preScene == curentScene) {
        log("preScene is null or curentScene");
        return;
    }
    if (curentScene) curentScene->showPreButton(false);
    changing = true;
    // Going back also drops a queued scene; a later change needs a new setNextScene first.
    if (nextScene) {
        nextScene->release();
        nextScene = nullptr;
    }
    BaseScene* incoming = preScene;
    preScene = nullptr;
    runScene(incoming, withFade);
}

void GameControl::runScene(BaseScene* scene, bool withFade) {
    Director* director = Director::getInstance();
    Scene* handed = scene;
    if (withFade) {
        if (SceneChange* fade = SceneChange::create(kFadeSeconds, scene, Color3B(0, 0, 0))) {
            fade->completionCallback = [this] { changing = false; };
            handed = fade;
        } else {
            withFade = false;  // the engine refused the transition: switch at once instead
        }
    }
    if (!curentScene) {
        director->runWithScene(handed);
    } else {
        director->replaceScene(handed);
        // The engine holds the scene it shows until the fade has ended.
        curentScene->release();
    }
    // The reference the scene came with passes to curentScene.
    curentScene = scene;
    if (!withFade) curentScene->runAction(CallFunc::create([this] { changing = false; }));
}

void GameControl::reset() {
    // Each slot is emptied before its release, so code that runs while a scene is destroyed finds
    // null there and not a dying scene.
    for (BaseScene** held : {&curentScene, &preScene, &nextScene}) {
        if (BaseScene* scene = *held) {
            *held = nullptr;
            scene->release();
        }
    }
    changing = false;
}

OporationLayer* GameControl::isOperateLayer() const {
    // Asks the engine for the running scene instead of using curentScene; a scene of another type
    // gives null, which turns endStep and setOperateBg into no-ops.
    auto* scene = dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
    return scene ? scene->getCurentLayer() : nullptr;
}

void GameControl::endStep(BaseStepLayer* step) {
    if (OporationLayer* host = isOperateLayer()) host->setNextStep(step);
}

void GameControl::setOperateBg(const char* path) {
    if (OporationLayer* host = isOperateLayer()) host->setBgPath(path);
}

void GameControl::setOperateBg(Texture2D* texture) {
    if (OporationLayer* host = isOperateLayer()) host->setBgTex(texture);
}
