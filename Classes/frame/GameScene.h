#pragma once

#include "scene/Scene.h"

class OporationLayer;

// The scene of the single-scene way of running screens: it shows one step host.
class GameScene : public engine::Scene {
public:
    static GameScene* create();
    ~GameScene() override;

    OporationLayer* getCurentLayer() const { return oper; }
    // Makes the host the scene's one host (held, added as a child); the host shown before
    // leaves the scene. Null leaves the scene without a host.
    void setOper(OporationLayer* layer);

    GameScene() = default;

private:
    OporationLayer* oper = nullptr;  // one reference held
};
