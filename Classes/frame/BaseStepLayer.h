#pragma once

#include "scene/Layer.h"

namespace engine {
class Sprite;
}

// The base of every screen layer: a background picture kept out of the texture cache, and the
// back-key hook onBack, registered with the back-key service while the screen is on stage.
class BaseStepLayer : public engine::Layer {
public:
    // True: the back key is consumed.
    virtual bool onBack();
    virtual void stepEnd();
    virtual void onResume();
    virtual void onPause();
    virtual void onDestroy();
    // Adds the picture as the background at the centre of the design screen, z 0; false (and
    // nothing added) when it cannot be read.
    virtual bool initBgSprite(const char* path);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

protected:
    engine::Sprite* bgSprite = nullptr;
};
