#pragma once

#include "scene/LayerColor.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// A full-screen dimming layer (black at alpha 125) that, from the end of its entrance to the
// start of its exit, takes and swallows every touch while it is visible, so nothing under it is
// touched. The base of the dialogs and the dimmed background of popups.
class EventLayer : public engine::LayerColor {
public:
    static EventLayer* create();
    bool init() override;
    ~EventLayer() override;

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

    EventLayer() = default;

private:
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;  // one reference held
};
