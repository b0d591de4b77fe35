#pragma once

#include "frame/ByBaseStep.h"

namespace engine {
class Sprite;
}

// The beach scene: the character at the beach takes the frothymix from its stand and drinks it.
// The first one of the process is the intro (no buttons, drawn face, moves on to the home screen
// by itself); every later one is the closing scene with the share layout and character 1's photo.
class AnimaLayer : public ByBaseStep {
public:
    // True until the intro's character takes up the cup; read when a screen is created.
    static bool isFirt;

    static AnimaLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(engine::ui::Widget* widget) override;
    // A new drink: the store is emptied and the flavour choice follows.
    void nextClick() override;

    // Makes one cloud and schedules the next; the argument is not used.
    void createCloud(float);

protected:
    engine::Sprite* glasses = nullptr;
    engine::Sprite* mouth = nullptr;
    engine::Sprite* stand = nullptr;
    engine::Sprite* arm = nullptr;
    engine::Sprite* beachDrink = nullptr;

private:
    void addHead();
    void startDrinking();
    void leaveIntro();
    void shareSnapshot();
    // Whether this screen was made as the intro (the flag changes while it plays).
    bool intro = true;
};
