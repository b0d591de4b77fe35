#pragma once

#include "frame/AdLoadingLayerBase.h"

// The ads-waiting screen: one picture over the running scene that takes every touch, with the
// banner hidden while it is up. Made only through AdLoadingLayerBase::showLoading.
class AdsLoadingScene : public AdLoadingLayerBase {
public:
    static AdsLoadingScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The picture "loadingBG.png" at the centre of the visible area.
    void loading();
};
