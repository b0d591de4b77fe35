#pragma once

#include "frame/SingleTon.h"

class BaseScene;
class BaseStepLayer;
class OporationLayer;

namespace engine {
class Texture2D;
}

// The one place where the game switches screens. A screen builds the next screen layer, wraps
// it in its scene, queues it with setNextScene and calls change; every change but the first
// goes through a 0.5 s fade through black. A request made while a change runs is dropped.
class GameControl : public SingleTon<GameControl> {
public:
    GameControl();
    // Releases nothing: the controller lives until the process ends.
    ~GameControl();

    // Queues the scene for the next change (retained); refuses null, the running and the
    // already queued scene.
    void setNextScene(BaseScene* scene);
    // Switches to the queued scene; keepPrevious holds the scene it leaves for gotoPreScene.
    void change(bool keepPrevious, bool withFade);
    // Switches back to the scene a change kept.
    void gotoPreScene(bool withFade);

    // From the moment a change returns, the incoming scene.
    BaseScene* getCurentScene() const { return curentScene; }
    BaseScene* getNextScene() const { return nextScene; }
    BaseScene* getPreScene() const { return preScene; }
    bool isChanging() const { return changing; }

    // The step host of a running single-scene game, or null (a screen in a scene of its own).
    OporationLayer* isOperateLayer() const;
    // Queues the step for the host's Next button; nothing without a host.
    void endStep(BaseStepLayer* step);
    // The host's shared background; nothing without a host.
    void setOperateBg(const char* path);
    void setOperateBg(engine::Texture2D* texture);

    // Lets go of every scene and ends any change, as at process start; for a process that
    // starts the game more than once (the host's sessions, tests).
    void reset();

private:
    // Hands the scene to the engine: the first one starts the engine, later ones replace the
    // running scene, whose reference the controller then drops.
    void runScene(BaseScene* scene, bool withFade);

    BaseScene* curentScene;
    BaseScene* preScene;
    BaseScene* nextScene;
    bool changing;
};
