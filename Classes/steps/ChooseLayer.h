#pragma once

#include <string>
#include <vector>

#include "frame/ByBaseStep.h"
#include "widgets/MyBaseAdapter.h"

class EventSprite;
class MyScollView;

// The flavour list's adapter: the flavour buttons stand on the list's common centre line by
// their lower part, so a picture lower than the tallest one (607 points) stands lower.
class ChooseAdapter : public MyBaseAdapter {
public:
    static constexpr float kTallestItem = 607;

    // Over a copy of the picture paths, autoreleased.
    static ChooseAdapter* create(const std::vector<std::string>& paths);

    // The base's button, anchored at (0.5, 0.5 + 0.5 × (607 − h) / 607) for a picture h high.
    EventSprite* getItem(int index) override;
};

// The flavour choice, the first screen of every drink: the six flavours slide in from the left
// as a row of pictures; a tap centres the flavour, pulses it and makes it the current flavour.
// Next shows with the first pick and leads to fruit cutting.
class ChooseLayer : public ByBaseStep {
public:
    static constexpr const char* kBackground = "image_ld/choose/choose_background.jpg";
    static constexpr const char* kLayoutFile = "guiRes/choose.json";
    static constexpr const char* kMusic = "sound/gamebg.mp3";
    static constexpr const char* kSelectSound = "sound/new/select(1).mp3";
    static constexpr float kBackgroundHeight = 1136;
    static constexpr int kLayoutZOrder = 1;
    static constexpr int kListZOrder = 2;
    static constexpr float kListHeight = 700;
    static constexpr float kListX = 320;
    static constexpr float kListY = 520;
    static constexpr float kListMarginLeft = 30;
    static constexpr float kSlideInSeconds = 2.0f;
    static constexpr float kTipsSeconds = 1.0f;
    static constexpr float kCentreSeconds = 0.3f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.7f;

    static ChooseLayer* create();
    bool init() override;

    // The first entrance brings the list in with all input off; input comes back on as the
    // tips start to come in.
    void onEnterTransitionDidFinish() override;
    void nextClick() override;
    // The item click of the flavour list: the index is the flavour id.
    void touchEnd(EventSprite* item, int index, MyScollView* list);
    using ByBaseStep::touchEnd;

    MyScollView* getFlavourList() const { return flavourList; }

    // Nothing is picked while the screen is open: the current flavour becomes -1.
    ChooseLayer();

private:
    void showList();
    void slideInDone();

    MyScollView* flavourList = nullptr;  // a child, from the first entrance end
};
