#include "frame/GameScene.h"

#include "base/Log.h"
#include "frame/OporationLayer.h"

using namespace engine;

GameScene* GameScene::create() { return createInstance<GameScene>(); }

GameScene::~GameScene() {
    log("delete gameScene");
    if (oper) oper->release();
}

void GameScene::setOper(OporationLayer* layer) {
    if (layer == oper) return;
    if (oper) {
        // A host that is no longer current must not stay on show and take the Next presses.
        removeChild(oper, true);
        oper->release();
    }
    oper = layer;
    if (!layer) return;
    layer->retain();
    addChild(layer);
}
