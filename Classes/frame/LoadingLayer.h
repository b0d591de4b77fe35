#pragma once

#include "frame/BaseStepLayer.h"

// The first screen: the splash picture, the dancing mascot and the loading music, shown for
// 5.0 s from the end of its entrance before the intro. Its back-key answer is the base's (no),
// so the back key reaches the scene's start-over question.
class LoadingLayer : public BaseStepLayer {
public:
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kMusicDelaySeconds = 1.0f;
    static constexpr float kMascotScale = 0.6f;
    static constexpr const char* kMascotFile = "guiRes/plumo/plumo.ExportJson";
    static constexpr const char* kMascotArmature = "plumo";

    static LoadingLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void playLoadingMusic();

private:
    // Hands over to the intro, 5.0 s after the entrance.
    void showIntro();
};
