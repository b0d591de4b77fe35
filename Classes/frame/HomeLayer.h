#pragma once

#include <string>

#include "armature/ArmatureAnimation.h"
#include "frame/BaseStepLayer.h"
#include "ui/Widget.h"

namespace engine {
class Armature;
}

class Jd_Model;

// The title screen. The first character runs in and the animated title plays its entrance,
// then waits with the more-games button and its play area; tapping the play area starts the
// game after the title's exit and an interstitial ad. The back key asks whether to quit.
// Creating one clears the step-state store: every way back to the start builds a new one.
class HomeLayer : public BaseStepLayer {
public:
    static constexpr int kHintTag = 6;
    static constexpr int kMoreSlotTag = 7;
    static constexpr int kMoreGamesTag = 9;
    static constexpr int kModelZOrder = 3;
    static constexpr int kLayoutZOrder = 3;
    static constexpr int kTitleZOrder = 5;
    static constexpr float kRunInSeconds = 0.7f;
    static constexpr const char* kTitleArmature = "PLUMO1043";
    static constexpr const char* kPlayBone = "play";

    static HomeLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The exit question; always consumes the key.
    bool onBack() override;

    // The layout buttons' handler; acts on the touch end only. Tag 9 shows more games.
    void touchBtnEnd(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::Armature* getTitleArmature() const { return titleArmature; }
    Jd_Model* getHomeModel() const { return homeModel; }

private:
    void onTitleEvent(engine::MovementEventType type, const std::string& movement);
    // After "in": the title waits, the layout comes and the play area listens.
    void showStandBy();
    void addLayout();
    void listenToPlayArea();
    // After "out": the character order is reset and the ads cover leads on.
    void leave();

    engine::Armature* titleArmature = nullptr;  // a child, once the first entrance has ended
    Jd_Model* homeModel = nullptr;              // a child
};
