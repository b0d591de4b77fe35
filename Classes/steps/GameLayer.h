#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "frame/ByBaseStep.h"

namespace engine {
class Touch;
namespace ui {
class Widget;
}
}  // namespace engine

class EventLayer;
class EventSprite;
class Jd_Model;
class ScaleButton;

// The frame every making screen stands in, from fruit cutting to drinking: the kitchen, the
// three characters with their face photos, the tool button and the dimmed tool chooser with a
// normal tool (tag 0) and a special tool (tag 1), the main character's run-in when the entrance
// ends, and the end-of-step celebration that brings the two friends in and shows Next.
//
// Only the screens built on it are created. A screen without tools sets `toolBusy` in its
// constructor: it then gets no tool button and the chooser never opens.
class GameLayer : public ByBaseStep {
public:
    static constexpr int kModelCount = 3;
    static constexpr int kToolZOrder = 20;
    static constexpr float kRunInSeconds = 0.7f;
    static constexpr float kChooserSeconds = 0.5f;
    static constexpr int kChooserOpenOpacity = 125;

    // The friends come in, the main character is proud, input comes back on and Next shows.
    virtual void endAllStep();
    // Opens the tool chooser (building it the first time); nothing while it animates.
    virtual void showKnifeLayer();
    // Closes the tool chooser; nothing while it animates.
    virtual void hideKnifeLayer();
    // Both chooser buttons end here with their tag (0 normal, 1 special).
    virtual void touchKnifeEnd(EventSprite* sprite, int tag, engine::Touch* touch);

    // Kitchen, characters, overlays, tool button; the layout's Next is hidden.
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // Entry i is character i + 1; entry 0 is the main character. Null when its skeleton is missing.
    Jd_Model* getModel(int index) const;
    EventLayer* getToolPopup() const { return toolPopup; }
    ScaleButton* getToolButton() const { return toolButton; }
    ScaleButton* getSpecialToolButton() const { return specialToolButton; }
    bool isToolBusy() const { return toolBusy; }
    const engine::Vec2& getMainPoint() const { return mainPoint; }

    GameLayer();
    ~GameLayer() override;

protected:
    // A caption of the layout passes by: it slides in from the right to where it stands, waits
    // 0.8 s and leaves past the left edge with an exponential ease-in. It stays marked visible.
    static void passCaption(engine::ui::Widget* caption);
    // A looping effect of this screen: its id goes into the caller's field, and whatever the
    // screen still plays stops when it leaves the stage at the latest.
    int playLoop(const std::string& path);
    // Stops the loop if it still plays and sets the id to -1.
    void stopLoop(int& id);

    Jd_Model* models[kModelCount] = {};
    EventLayer* toolPopup = nullptr;  // retained from its first opening on
    ScaleButton* toolButton = nullptr;
    bool toolBusy = false;
    std::string specialToolImage = "UI/make/chief2.png";
    std::string normalToolImage = "UI/make/chief1.png";
    engine::Vec2 mainPoint;
    ScaleButton* specialToolButton = nullptr;

private:
    void addKitchen();
    void addModels();
    void addOverlays();
    void addToolButton();
    void buildToolPopup();
    // The layout's Next button, when there is a layout and it has one.
    void setNextVisible(bool visible);
    void stopLoops();

    std::vector<int> loops;  // the looping effects started here and not yet stopped
};
